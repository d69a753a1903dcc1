#pragma once
// A control that shows a picture: at its own pixel size (the frame sample) or
// stretched over the control (the frame pattern, the sub-picture).
#include <QImage>
#include <QWidget>

namespace morvi {

class ImageView : public QWidget {
    Q_OBJECT
  public:
    // name: the control's name; size: the control's fixed size in pixels.
    ImageView(const QString& name, QSize size, bool stretch, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    bool stretch_;
};

} // namespace morvi
