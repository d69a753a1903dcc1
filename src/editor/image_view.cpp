/*
 * Keeps one picture and paints it from the top left corner or scaled to the widget; setting
 * another schedules a repaint.
 */
#include "editor/image_view.h"

#include <QPainter>

namespace morvi {

ImageView::ImageView(const QString& name, QSize size, bool stretch, QWidget* parent)
    : QWidget(parent), stretch_(stretch) {
    setObjectName(name);
    setFixedSize(size);
}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    // Before the first picture the widget shows only its background.
    if (image_.isNull() || image_.width() == 0 || image_.height() == 0) return;
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), image_);
    else
        painter.drawImage(QPoint(0, 0), image_);
}

} // namespace morvi
