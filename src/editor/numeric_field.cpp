/*
 * Connects number fields and their up-downs to the design state. Typing raises textChanged, whose
 * handler parses the text, corrects and stores the number, then runs the row's follow-up. A step
 * normally works on the field's text, and setText sends the result through that same handler; the
 * resolution pair instead goes through the state in both directions. Text that fails to parse is
 * reported and stores nothing. The handlers hold the context by reference, so it must outlive the
 * fields.
 */
#include "editor/numeric_field.h"

#include "editor/editor_context.h"
#include "editor/layout_helpers.h"
#include "editor/up_down.h"
#include "platform/number_text.h"

#include <QGridLayout>
#include <QLabel>
#include <cmath>

namespace morvi {

namespace {

// Ends the user's editing of a field that rewrites its text.
void finishTyping(QLineEdit& field, const ControlBinding& row, const SealState& state) {
    // Typing sets this flag and setText clears it, so text put in by code is left alone, and a
    // second editingFinished after a rewrite does nothing.
    if (!field.isModified()) return;
    // A text that is no number stays as typed, as its message said; a number has
    // been stored (and corrected) key by key.
    const bool number = row.type == ValueType::Whole ? parseWhole(field.text()).has_value()
                                                     : parseReal(field.text()).has_value();
    if (number) field.setText(controlText(row, state)); // runs the handler once more, then stops
}

} // namespace

QLineEdit* makeField(ControlId id, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(binding(id).objectName));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-00,0000000")));
    return field;
}

UpDown* makeUpDown(ControlId id, QLineEdit& field, EditorContext& context, QWidget* parent,
                   const FollowUps& page) {
    const ControlBinding& row = binding(id);
    auto* upDown = new UpDown(QLatin1String(row.objectName), parent);
    upDown->setRange(row.low, row.high);
    upDown->setPosition(row.startPosition);
    // Such a row is tied to its field through associate and gets no step handler here, so the
    // page's follow-up is not connected either.
    if (row.stepper == Stepper::None) {
        upDown->associate(&field);
        return upDown;
    }
    QLineEdit* edit = &field;
    const Stepper stepper = row.stepper;
    // Also when the step wrote nothing (a text that is no number).
    QObject::connect(upDown, &UpDown::stepped, edit,
                     [edit, stepper, &context, followUp = page.of(row, context)](int step) {
                         // In a field bound by bindField, the setText inside this call has already
                         // stored the new number when the follow-up runs.
                         stepField(*edit, stepper, step, context.editor, context.dialogs);
                         followUp();
                     });
    return upDown;
}

FieldRow addFieldRow(QGridLayout& grid, int row, ControlId field, ControlId upDown,
                     const QString& caption, EditorContext& context, QWidget* parent) {
    FieldRow made;
    made.field = makeField(field, parent);
    made.upDown = makeUpDown(upDown, *made.field, context, parent);
    made.label = makeLabel(made.field->objectName() + QStringLiteral("Label"), caption, parent);
    grid.addWidget(made.label, row, 0);
    grid.addWidget(made.field, row, 1);
    grid.addWidget(made.upDown, row, 2);
    // Bound last, so text changes made while the row is being put together run no handler.
    bindField(*made.field, field, context);
    return made;
}

UpDown* bindResolution(QLineEdit& field, EditorContext& context, QWidget* parent) {
    const ControlBinding& fieldRow = binding(ControlId::ResolutionEdit);
    const ControlBinding& upDownRow = binding(ControlId::ResolutionUpDown);
    field.setObjectName(QLatin1String(fieldRow.objectName));
    auto* upDown = new UpDown(QLatin1String(upDownRow.objectName), parent);
    upDown->setRange(upDownRow.low, upDownRow.high);
    SealState& s = context.state;
    // Position and text are set before the connections below, so showing the stored value runs
    // neither handler.
    upDown->setPosition(controlPosition(upDownRow, s));
    field.setText(controlText(fieldRow, s));
    QLineEdit* edit = &field;
    QObject::connect(edit, &QLineEdit::textChanged, upDown, [edit, upDown, &upDownRow, &context] {
        const auto value = readNumber(*edit, ValueType::Whole, context.dialogs);
        if (!value) return;
        setFromPosition(upDownRow, context.state, static_cast<int32_t>(*value));
        // The position is read back from the state, not taken from the typed number, so the
        // up-down shows what was actually stored.
        upDown->setPosition(controlPosition(upDownRow, context.state));
    });
    QObject::connect(upDown, &UpDown::stepped, edit,
                     [edit, upDown, &fieldRow, &upDownRow, &context] {
                         setFromPosition(upDownRow, context.state, upDown->position());
                         // If this changes the text, the handler above runs too and stores the
                         // value again from the text.
                         edit->setText(controlText(fieldRow, context.state));
                     });
    return upDown;
}

// Whole numbers also come back as double, which holds every 32-bit integer exactly, so callers can
// cast back to int32_t. An empty result means the user has already been told.
std::optional<double> readNumber(const QLineEdit& field, ValueType type, Dialogs& dialogs) {
    const QString text = field.text();
    if (type == ValueType::Whole) {
        if (const auto value = parseWhole(text)) return static_cast<double>(*value);
        dialogs.error(wholeConversionError(text));
        return std::nullopt;
    }
    if (const auto value = parseReal(text)) return *value;
    dialogs.error(realConversionError(text));
    return std::nullopt;
}

void bindField(QLineEdit& field, ControlId id, EditorContext& context, const FollowUps& page) {
    const ControlBinding& row = binding(id);
    // A row with another kind of handler ends the program here, when the controls are built, not
    // at the first key.
    if (row.handler != Handler::Pattern)
        qFatal("control %s has no common field handler to bind", row.objectName);
    QLineEdit* edit = &field;
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, &row, &context, followUp = page.of(row, context)] {
                         // An emptied field in such a row keeps the last stored number, with no
                         // message and no follow-up.
                         if (row.ignoresEmptyText && edit->text().isEmpty()) return;
                         const auto value = readNumber(*edit, row.type, context.dialogs);
                         if (!value) return;
                         SealState& s = context.state;
                         if (row.type == ValueType::Whole)
                             setWhole(row, s, correctedWhole(row, static_cast<int32_t>(*value)));
                         else
                             setReal(row, s, correctedReal(row, *value));
                         // Assigning the text it already holds runs nothing, so the
                         // rewrite's own run of this handler ends the chain. While the
                         // user types, the text stays as typed until editing ends: a
                         // rewrite at each key would drop the separator just typed.
                         if (row.rewritesText && !edit->isModified())
                             edit->setText(controlText(row, s));
                         // Runs after the store. When the rewrite above changed the text, the
                         // nested run has already called it once, so a follow-up must bear being
                         // repeated.
                         followUp();
                     });
    if (row.rewritesText)
        QObject::connect(edit, &QLineEdit::editingFinished, edit,
                         [edit, &row, &context] { finishTyping(*edit, row, context.state); });
}

void stepField(QLineEdit& field, Stepper stepper, int step, StoredEditorValues& editor,
               Dialogs& dialogs) {
    const QString text = field.text();
    // The step starts from the text on show, not the stored number; on failure both the field and
    // stepperResult stay as they were.
    const auto typed = parseRealExtended(text);
    if (!typed) {
        dialogs.error(realConversionError(text));
        return;
    }
    double v = 0;
    QString result;
    switch (stepper) {
    case Stepper::Incr:
        v = addTenths(*typed, step);
        // A tiny remainder near zero is written as plain 0: a v of -0.000004 gives "0", though
        // stepperResult still receives -0.000004.
        result = std::fabs(v) < 0.00001 ? QStringLiteral("0") : canonicalNumberText(v);
        break;
    case Stepper::Incr2:
    case Stepper::Incr3:
        // The sign is dropped before the step, so -0.5 steps from 0.5, and a result below zero
        // becomes 0.
        v = addTenths(std::fabs(*typed), step);
        if (v < 0) v = 0;
        result = canonicalNumberText(v);
        break;
    case Stepper::Incr4:
    case Stepper::None:
        v = addTenths(*typed, step);
        result = canonicalNumberText(v);
        break;
    }
    // Stored before setText, which runs the textChanged handlers at once, so they already see this
    // step's result.
    editor.stepperResult = v;
    field.setText(result);
}

} // namespace morvi
