#pragma once
// The group "Макет формы" on the page "Форма": the outline editor, the five
// tools (polyline, regular polygon, ellipse, circle, rectangle), the field size,
// the corner count or polyline side number, and the coordinate fields whose
// meaning follows the outline kind (radius, X/Y semi-axes, or the selected
// polyline side's X1, Y1, X2, Y2).
//
// A regular polygon, ellipse, circle or rectangle is drawn by choosing its tool
// and releasing the mouse in the editor, the size following the mouse; a
// polyline is clicked side by side (a right click ends or resumes it). Typing in
// the fields changes the outline afterwards.
#include "model/param_record.h"

#include <QGroupBox>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace morvi {

struct EditorContext;
class OutlineEditor;
class UpDown;

class ShapeGroup : public QGroupBox {
    Q_OBJECT
  public:
    // The most sides a polyline takes: the parameter file stores elements up to
    // sideCount + 4 of the 1001-element side table.
    static constexpr int kMaxPolylineSides = kMaxStoredSides;

    explicit ShapeGroup(EditorContext& context, QWidget* parent = nullptr);

    // Start-up: the radius written into the coordinate fields while the outline
    // is not yet ready (so nothing is redrawn), ...
    void startUpFields();
    // ... then the start-up circle made ready and drawn, and the redraw armed.
    void finishStartUp();

    // checkinst: arranges the fields for the outline kind.
    void checkinst();
    // After a design was read, while the window is still loading it: the
    // outline editor shows the read outline (clearform, showform), the fields
    // are arranged for its kind (checkinst, which keeps the read polyline
    // fields and corner count while loading), and the radius fields are
    // enabled unless the outline is a polyline.
    void showDesign();
    // Enables or disables the radius fields and their steppers.
    void enableRadiusFields(bool enabled);
    // Lets spinedit2 take whatever side number or corner count a design file
    // holds, instead of clamping it to the range the previous outline left.
    void openSideNumberRange();

    OutlineEditor& editor() { return *editor_; }

  signals:
    // checkinst shows the band options "Равномерность" and "На каждую сторону"
    // for outlines made of sides and hides them for the ellipse and the circle.
    void sideOptionsShown(bool shown);

  private:
    void chooseTool(int kind);     // SpeedButton4Click .. SpeedButton8Click
    void mouseMoved(int x, int y); // sformMouseMove
    void mouseReleased(Qt::MouseButton button, int x, int y); // sformMouseUp
    void polylineClicked(Qt::MouseButton button, int x, int y);
    void fieldSizeChanged(int value);    // SpinEdit1Change
    void sideNumberChanged(int value);   // spinedit2Change
    void startFieldChanged(bool yField); // Edit6Change, Edit7Change
    void endFieldChanged(bool yField);   // Edit8Change, Edit9Change
    void redrawEditor();                 // clearform, showform
    void setSideNumberRange(int minimum, int maximum);
    void setFieldText(QLineEdit* field, double value);

    EditorContext& context_;
    OutlineEditor* editor_;
    QButtonGroup* tools_;
    QLabel* fieldSizeLabel_;  // Label2
    QSpinBox* fieldSize_;     // SpinEdit1
    QLabel* sideNumberLabel_; // label3
    QSpinBox* sideNumber_;    // spinedit2
    QLabel* startXLabel_;     // Label10
    QLabel* startYLabel_;     // Label11
    QLabel* endXLabel_;       // Label12
    QLabel* endYLabel_;       // Label13
    QLineEdit* startX_;       // Edit6: radius, X semi-axis or X1
    QLineEdit* startY_;       // Edit7: Y semi-axis or Y1
    QLineEdit* endX_;         // Edit8: X2
    QLineEdit* endY_;         // Edit9: Y2
    UpDown* startXStepper_;   // UpDown6
    UpDown* startYStepper_;   // UpDown7
    UpDown* endXStepper_;     // UpDown8
    UpDown* endYStepper_;     // UpDown9
};

} // namespace morvi
