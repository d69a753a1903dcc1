/*
 * Draws a white sheet with a crosshair made of two thin child widgets and reports mouse releases
 * by pixel. It knows nothing of centimetres: the owner turns a click into a place and hands the
 * crossing back through placeCrosshair.
 */
#include "editor/sheet_thumbnail.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace morvi {

namespace {

constexpr int kLinePx = 17; // each crosshair line; it reaches 8 pixels each way

QWidget* line(const char* name, QSize size, QWidget* parent) {
    auto* shape = new QWidget(parent);
    shape->setObjectName(QLatin1String(name));
    shape->resize(size);
    shape->setAutoFillBackground(true);
    // Clicks pass through the line to the thumbnail, in whose coordinates the pixel is reported.
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shape;
}

} // namespace

SheetThumbnail::SheetThumbnail(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel7"));
    setToolTip(QStringLiteral("Размещение печати на листе"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    QPalette paper = palette();
    paper.setColor(QPalette::Window, Qt::white);
    setPalette(paper);
    auto* caption = new QLabel(QStringLiteral("Лист"), this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    vertical_ = line("Shape1", QSize(1, kLinePx), this);
    horizontal_ = line("Shape2", QSize(kLinePx, 1), this);
    // Has to follow the creation of both lines, since it recolours them through their palettes.
    setInkColour(0);
}

void SheetThumbnail::placeCrosshair(QPoint crossing) {
    crossing_ = crossing;
    // Half of 17 rounds down to 8: a crossing at (40, 30) makes the vertical line cover y 22 to 38
    // and the horizontal one x 32 to 48.
    vertical_->move(crossing.x(), crossing.y() - kLinePx / 2);
    horizontal_->move(crossing.x() - kLinePx / 2, crossing.y());
    vertical_->raise();
    horizontal_->raise();
}

void SheetThumbnail::setInkColour(TColor colour) {
    for (QWidget* shape : {vertical_, horizontal_}) {
        QPalette pen = shape->palette();
        pen.setColor(QPalette::Window, QColor::fromRgb(toQRgb(colour)));
        shape->setPalette(pen);
    }
}

void SheetThumbnail::mouseReleaseEvent(QMouseEvent* event) {
    emit clicked(event->position().toPoint());
    event->accept();
}

} // namespace morvi
