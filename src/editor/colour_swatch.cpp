/*
 * Draws a colour as a label's background through a style sheet, rebuilt in setColour together with
 * the complementary caption colour so that the two cannot drift apart.
 */
#include "editor/colour_swatch.h"

#include <QColor>
#include <QMouseEvent>

namespace morvi {

ColourSwatch::ColourSwatch(const QString& name, const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setMinimumHeight(fontMetrics().height() + 8);
    setCursor(Qt::PointingHandCursor);
    // Sets the style sheet from the start, so a new swatch is black until its owner gives it a
    // colour.
    setColour(0);
}

void ColourSwatch::setColour(TColor colour) {
    colour_ = colour & kWhite;
    setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                      .arg(QColor(toQRgb(colour_)).name(), QColor(toQRgb(captionColour())).name()));
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked();
}

} // namespace morvi
