#include "editor/spin_edit.h"

#include "platform/number_text.h"

#include <algorithm>

namespace morvi {

QValidator::State SpinEdit::validate(QString& text, int&) const {
    const QChar separator = locale().decimalPoint().front();
    const bool typeable = std::all_of(text.cbegin(), text.cend(), [separator](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == separator;
    });
    // Every typeable text has a value (see valueFromText), so none is held back.
    return typeable ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString& text) const {
    const auto value = parseWhole(text);
    return value ? std::clamp(*value, minimum(), maximum()) : minimum();
}

QString SpinEdit::textFromValue(int value) const {
    return QString::number(value); // plain digits, as valueFromText reads them
}

} // namespace morvi
