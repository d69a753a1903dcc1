#pragma once
// The group "Подрисунок": a picture merged by bitwise AND under the whole
// rendered seal, with its size in per cent of the seal's square and its offset
// in millimetres. None of it is stored in the parameter file.
#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QSlider;

namespace morvi {

struct EditorContext;
class ImageView;

class SubPictureGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit SubPictureGroup(EditorContext& context, QWidget* parent = nullptr);

  private:
    void openPicture(); // Button1Click

    EditorContext& context_;
    QCheckBox* use_;     // CheckBox18
    ImageView* picture_; // Image6
    QSlider* width_;     // TrackBar5
    QSlider* height_;    // TrackBar6
    QLineEdit* offsetX_; // Edit19
    QLineEdit* offsetY_; // Edit20
};

} // namespace morvi
