#include "editor/numeric_field.h"

#include "editor/up_down.h"
#include "model/seal_state.h"
#include "platform/number_text.h"

#include <QLineEdit>
#include <cmath>

namespace morvi {

double corrected(Correction correction, double value) {
    switch (correction) {
    case Correction::None:
        return value;
    case Correction::NegativeToZero:
        return value < 0 ? 0.0 : value;
    case Correction::BelowOneToOne:
        return value < 1 ? 1.0 : value;
    case Correction::NonPositiveToTenth:
        return value <= 0 ? 0.1 : value;
    case Correction::Absolute:
        return std::fabs(value);
    }
    return value;
}

std::optional<double> readNumber(const QLineEdit& field, NumberKind kind, Dialogs& dialogs) {
    const QString text = field.text();
    if (kind == NumberKind::Real) {
        if (const auto value = parseReal(text)) return *value;
        dialogs.error(realConversionError(text));
        return std::nullopt;
    }
    if (const auto value = parseWhole(text)) return static_cast<double>(*value);
    dialogs.error(wholeConversionError(text));
    return std::nullopt;
}

void bindNumericField(QLineEdit& field, const FieldRule& rule, Dialogs& dialogs,
                      std::function<void(double)> store, std::function<double()> stored,
                      std::function<void()> afterStore) {
    QLineEdit* edit = &field;
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, rule, &dialogs, store = std::move(store), stored = std::move(stored),
                      afterStore = std::move(afterStore)] {
                         if (rule.ignoresEmpty && edit->text().isEmpty()) return;
                         const auto value = readNumber(*edit, rule.kind, dialogs);
                         if (!value) return;
                         store(corrected(rule.correction, *value));
                         // Assigning the text it already holds runs nothing, so the
                         // rewrite's own run of this handler ends the chain.
                         if (rule.rewritesText) edit->setText(canonicalNumberText(stored()));
                         if (afterStore) afterStore();
                     });
}

void stepField(QLineEdit& field, Stepper stepper, int step, SealState& state, Dialogs& dialogs) {
    const QString text = field.text();
    const auto typed = parseRealExtended(text);
    if (!typed) {
        dialogs.error(realConversionError(text));
        return;
    }
    double v = 0;
    QString result;
    switch (stepper) {
    case Stepper::Signed:
        v = addTenths(*typed, step);
        result = std::fabs(v) < 0.00001 ? QStringLiteral("0") : canonicalNumberText(v);
        break;
    case Stepper::NonNegative:
        v = addTenths(std::fabs(*typed), step);
        if (v < 0) v = 0;
        result = canonicalNumberText(v);
        break;
    case Stepper::SignedCanonical:
        v = addTenths(*typed, step);
        result = canonicalNumberText(v);
        break;
    }
    state.stepperResult = v;
    field.setText(result);
}

void bindStepper(UpDown& upDown, QLineEdit& field, Stepper stepper, SealState& state,
                 Dialogs& dialogs) {
    QLineEdit* edit = &field;
    QObject::connect(&upDown, &UpDown::stepped, edit, [edit, stepper, &state, &dialogs](int step) {
        stepField(*edit, stepper, step, state, dialogs);
    });
}

} // namespace morvi
