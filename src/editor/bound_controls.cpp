#include "editor/bound_controls.h"

#include "editor/colour_swatch.h"
#include "editor/editor_context.h"

#include <QCheckBox>
#include <QSlider>

namespace morvi {

QCheckBox* makeCheckBox(ControlId id, const QString& caption, EditorContext& context,
                        QWidget* parent, std::function<void()> afterClick) {
    const ControlBinding& row = binding(id);
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(row.objectName));
    box->setChecked(flagValue(row, context.state).value_or(false));
    if (!afterClick) afterClick = [&context] { context.showr(); };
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
    bar->setRange(row.low, row.high);
    bar->setValue(controlPosition(row, context.state));
    QObject::connect(bar, &QSlider::valueChanged, bar, [&row, &context](int position) {
        setFromPosition(row, context.state, position);
        context.showr();
    });
    return bar;
}

ColourSwatch* makeColourSwatch(ControlId id, const QString& caption, EditorContext& context,
                               QWidget* parent) {
    const ControlBinding& row = binding(id);
    auto* swatch = new ColourSwatch(QLatin1String(row.objectName), caption, parent);
    swatch->setColour(static_cast<TColor>(wholeValue(row, context.state).value_or(0)));
    QObject::connect(swatch, &ColourSwatch::clicked, swatch, [&row, &context, swatch] {
        const auto current = wholeValue(row, context.state).value_or(0);
        const auto chosen = context.dialogs.chooseColour(static_cast<TColor>(current));
        if (!chosen) return; // Cancel changes nothing
        const TColor colour = *chosen & kWhite;
        setWhole(row, context.state, colour);
        swatch->setColour(colour);
        context.showr();
    });
    return swatch;
}

} // namespace morvi
