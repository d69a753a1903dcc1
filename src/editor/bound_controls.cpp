/*
 * Makes controls that stay tied to one row of the binding table. A control is filled from the
 * state first and connected afterwards, so its first value neither stores anything nor starts a
 * follow-up. A later change is stored before the follow-up runs, so the follow-up finds the new
 * value in the state. The handlers hold the row and the context by reference, so both must outlive
 * the control.
 */
#include "editor/bound_controls.h"

#include "editor/colour_swatch.h"
#include "editor/editor_context.h"
#include "editor/follow_ups.h"

#include <QCheckBox>
#include <QSlider>

namespace morvi {

QCheckBox* makeCheckBox(ControlId id, const QString& caption, EditorContext& context,
                        QWidget* parent, std::function<void()> ownHandler) {
    const ControlBinding& row = binding(id);
    // The table says which check boxes have a handler of their own.
    if ((row.handler == Handler::Own) != static_cast<bool>(ownHandler))
        qFatal("check box %s: its page and its row disagree on its handler", row.objectName);
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(row.objectName));
    // A row that yields no flag value shows as unticked.
    box->setChecked(flagValue(row, context.state).value_or(false));
    std::function<void()> afterClick =
        ownHandler ? std::move(ownHandler) : FollowUps().of(row, context);
    // toggled, not clicked: a tick set by the program runs the handler too.
    QObject::connect(box, &QCheckBox::toggled, box,
                     [&row, &context, afterClick = std::move(afterClick)](bool ticked) {
                         setFlag(row, context.state, ticked);
                         afterClick();
                     });
    return box;
}

QSlider* makeTrackBar(ControlId id, EditorContext& context, QWidget* parent) {
    const ControlBinding& row = binding(id);
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(row.objectName));
    // The range has to come before the value: a slider clamps its value to the range it has at
    // that moment, 0 to 99 by default.
    bar->setRange(row.low, row.high);
    bar->setValue(controlPosition(row, context.state));
    QObject::connect(bar, &QSlider::valueChanged, bar,
                     [&row, &context, followUp = FollowUps().of(row, context)](int position) {
                         setFromPosition(row, context.state, position);
                         followUp();
                     });
    return bar;
}

ColourSwatch* makeColourSwatch(ControlId id, const QString& caption, EditorContext& context,
                               QWidget* parent) {
    const ControlBinding& row = binding(id);
    auto* swatch = new ColourSwatch(QLatin1String(row.objectName), caption, parent);
    swatch->setColour(static_cast<TColor>(wholeValue(row, context.state).value_or(0)));
    QObject::connect(swatch, &ColourSwatch::clicked, swatch,
                     [&row, &context, swatch, followUp = FollowUps().of(row, context)] {
                         // The shared dialog opens on the colour last chosen in
                         // it, not on this swatch's.
                         const auto chosen = context.dialogs.chooseColour();
                         if (!chosen) return; // Cancel changes nothing
                         // The same mask as in ColourSwatch::setColour, so the stored colour and
                         // the one shown are equal.
                         const TColor colour = *chosen & kWhite;
                         setWhole(row, context.state, colour);
                         swatch->setColour(colour);
                         followUp();
                     });
    return swatch;
}

} // namespace morvi
