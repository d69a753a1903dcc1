#pragma once
// An up-down: two small arrow buttons beside a field.
//
// A stepper has no field of its own: its position (range -30000..30000, start
// 0) moves by one per arrow click, and stepped() is emitted only when the
// position moved, so past the end of the range an arrow does nothing.
//
// An associated up-down belongs to a whole-number field: an arrow moves the
// position within the range and writes it into the field as plain digits (no
// digit grouping, so the field can read it back), which runs the field's change
// handler; the position follows the field's text when that is a whole number.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace morvi {

class UpDown : public QWidget {
    Q_OBJECT
  public:
    // name: the control's name, its objectName (UpDown1 ...).
    explicit UpDown(const QString& name, QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    // Sets the position, kept within the range; an associated up-down writes it
    // into its field. Emits nothing.
    void setPosition(int position);

    // Makes this an associated up-down of field.
    void associate(QLineEdit* field);
    QLineEdit* field() const { return field_; }

    // The arrows, for layouts and tests (objectNames "up" and "down").
    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

  signals:
    // An arrow moved the position: +1 for the upper arrow, -1 for the lower one.
    void stepped(int step);

  private:
    void arrowClicked(int step);
    void followField();

    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* field_ = nullptr;
    int minimum_ = -30000;
    int maximum_ = 30000;
    int position_ = 0;
};

} // namespace morvi
