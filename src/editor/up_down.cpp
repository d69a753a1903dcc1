/*
 * Keeps one whole number, position_, within a range and in step with an optional text field. Arrow
 * clicks and setPosition write the number into the field; its textChanged signal then runs
 * followField, which reads the same number back, so the exchange ends there. Text typed by the
 * user takes the same path, but is never rewritten by it.
 */
#include "editor/up_down.h"

#include "platform/number_text.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace morvi {

namespace {

QToolButton* makeArrow(Qt::ArrowType type, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(type);
    // A held arrow keeps emitting clicked, one step each time.
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(16);
    button->setIconSize(QSize(8, 8));
    return button;
}

} // namespace

UpDown::UpDown(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    up_ = makeArrow(Qt::UpArrow, QStringLiteral("up"), this);
    down_ = makeArrow(Qt::DownArrow, QStringLiteral("down"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    // As tall as the field beside it.
    setFixedHeight(QLineEdit().sizeHint().height());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(up_, &QToolButton::clicked, this, [this] { arrowClicked(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { arrowClicked(-1); });
}

// A maximum below the minimum gives a single value: (5, 2) becomes 5..5. The position may move,
// but the field is not rewritten.
void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    if (field_ != nullptr) field_->setText(QString::number(position_));
}

void UpDown::associate(QLineEdit* field) {
    field_ = field;
    connect(field, &QLineEdit::textChanged, this, &UpDown::followField);
    followField();
}

// With a range of 1..999 the text "1500" gives position 999 and stays as typed; text that is no
// whole number leaves the position alone.
void UpDown::followField() {
    if (const auto value = parseWhole(field_->text()))
        position_ = std::clamp(*value, minimum_, maximum_);
}

void UpDown::arrowClicked(int step) {
    const int moved = std::clamp(position_ + step, minimum_, maximum_);
    if (moved == position_) return;
    // Set before the field's text, whose handlers may read position(); stepped() comes after them.
    position_ = moved;
    if (field_ != nullptr) field_->setText(QString::number(position_));
    emit stepped(step);
}

} // namespace morvi
