#pragma once
// A spin edit: a whole number between a lower and an upper limit, typed or
// stepped by its arrows.
//
// Its value is its text read as a whole number, brought within the limits; a
// text that is not a whole number, the empty text included, counts as the
// lower limit, without a message. Keys other than digits, signs and the
// decimal separator are refused. A typed number outside the limits stays as
// typed while the user edits (the value being the nearest limit); leaving the
// field writes the value itself.
#include <QSpinBox>

namespace morvi {

class SpinEdit : public QSpinBox {
    Q_OBJECT
  public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString& text, int& position) const override;

  protected:
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

} // namespace morvi
