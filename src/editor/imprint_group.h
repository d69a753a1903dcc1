#pragma once
// The group "Редактирование печати" of the page "Создание и редактирование":
// the ink colour (three sliders, its sample and the colour dialog), rotation,
// negative and mirror, and the correction lines (mode, line count, smear
// length, the nine directions and the automatic correction) with the viewer's
// click mode. The controls are views onto the seal state; the commands run
// through FinishingCommands, and the page redraws its viewer after each.
#include "editor/seal_viewer.h"
#include "platform/colour.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSlider;
class QToolButton;

namespace morvi {

struct EditorContext;
class FinishingCommands;
class UpDown;

class ImprintGroup : public QWidget {
    Q_OBJECT
  public:
    ImprintGroup(EditorContext& context, FinishingCommands& commands, QWidget* parent = nullptr);

    // Shows the design's values in the controls, the correction mode among
    // them, running no handler (the start-up).
    void showState();

    ClickMode clickMode() const;

  signals:
    // A command changed the final bitmap (or took a snapshot).
    void bitmapChanged();
    void clickModeChanged(ClickMode mode);
    // The ink colour changed through the sliders (the sheet thumbnail's
    // crosshair is drawn in it).
    void inkColourChanged(TColor colour);

  private:
    void buildColour();
    void buildRotation();
    void buildCorrection();
    void buildDirections();

    void sliderChanged();                // TrackBar2Change
    void chooseColour();                 // SpeedButton33Click
    void rotateClicked();                // SpeedButton30Click
    void direction(int column, int row); // SpeedButton19Click .. SpeedButton27Click
    void afterCommand(bool changed);

    EditorContext& context_;
    FinishingCommands& commands_;

    QGroupBox* box_ = nullptr;
    QSlider* red_ = nullptr;
    QSlider* green_ = nullptr;
    QSlider* blue_ = nullptr;
    QWidget* sample_ = nullptr; // Shape3
    QLineEdit* angleField_ = nullptr;
    UpDown* angleUpDown_ = nullptr;
    QCheckBox* smear_ = nullptr;
    QToolButton* blurButton_ = nullptr;
    QToolButton* inaccuracyButton_ = nullptr;
    QLineEdit* linesField_ = nullptr;
    UpDown* linesUpDown_ = nullptr;
    QLineEdit* toleranceField_ = nullptr;
    UpDown* toleranceUpDown_ = nullptr;
    QComboBox* clickMode_ = nullptr;
};

} // namespace morvi
