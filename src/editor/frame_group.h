#pragma once
// The group "Параметры рамки" on the page "Форма": the frame, either two solid
// lines with a gap (and a sample of their proportions) or a band of a pattern
// picture repeated along the outline, and the frame's colour. It holds the
// sub-picture group "Подрисунок".
#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QStackedWidget;

namespace morvi {

struct EditorContext;
class ColourSwatch;
class ImageView;
class SubPictureGroup;
class UpDown;

class FrameGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit FrameGroup(EditorContext& context, QWidget* parent = nullptr);

    // Start-up: the frame colour shown, the start-up texts written into the
    // fields (their handlers store them and draw the sample).
    void startUp();

    // showramka: draws the frame sample from the three line values, then arms
    // the redraw delay.
    void showramka();

    // Shows or hides "Равномерность" and "На каждую сторону" (outlines made of
    // sides only).
    void showSideOptions(bool shown);

  private:
    void pictureFrameClicked(); // CheckBox1Click
    void openPattern();         // SpeedButton2Click

    EditorContext& context_;
    ColourSwatch* colour_;        // Panel3
    QCheckBox* pictureFrame_;     // CheckBox1
    QCheckBox* even_;             // CheckBox2
    QCheckBox* perSide_;          // CheckBox7
    QStackedWidget* panels_;      // Panel2 (solid lines) and Panel1 (pictures) in one place
    QWidget* solidPanel_;         // Panel2
    QWidget* picturePanel_;       // Panel1
    QLineEdit* line1_;            // Edit1
    QLineEdit* line2_;            // Edit2
    QLineEdit* gap_;              // Edit3
    QLineEdit* thickness_;        // Edit4
    QLineEdit* pictureCount_;     // Edit5
    UpDown* pictureCountUpDown_;  // UpDown5
    ImageView* sample_;           // Image2
    ImageView* pattern_;          // Imageramka
    SubPictureGroup* subPicture_; // GroupBox7
};

} // namespace morvi
