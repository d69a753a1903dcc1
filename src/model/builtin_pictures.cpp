/*
 * Draws two fixed pictures in code and returns each as a one-bit image in which 1 is black. The
 * band pattern is filled straight from a table of black runs, while the coat of arms is painted on
 * a colour canvas and then reduced by a grey threshold. Neither keeps any state, so each call
 * builds a new image.
 */
#include "model/builtin_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <utility>

namespace morvi {

QImage builtinBandPattern() {
    // The black run of each row, top to bottom, as first and last column.
    static constexpr std::array<std::pair<int, int>, 20> runs{{
        {25, 25}, {24, 26}, {22, 28}, {21, 29}, {20, 30}, {18, 31}, {17, 33},
        {16, 34}, {14, 35}, {13, 37}, {12, 38}, {10, 39}, {9, 40},  {8, 42},
        {6, 43},  {5, 44},  {4, 45},  {2, 47},  {1, 48},  {0, 49},
    }};
    QImage image = makeMonoImage(50, 20);
    // Both ends of a run are inclusive: row 0 sets the single pixel 25, row 19 sets 0 to 49. The
    // loop bounds must match the table's 20 rows and the image's 50 columns.
    for (int y = 0; y < 20; ++y)
        for (int x = runs[y].first; x <= runs[y].second; ++x) image.setPixel(x, y, 1);
    return image;
}

QImage builtinCoatOfArms() {
    // Drawn once on a colour image without antialiasing, then reduced to one bit.
    QImage canvas(125, 125, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends painting on the canvas before its
        // pixels are read below.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath shield;
        shield.moveTo(14, 10);
        shield.lineTo(111, 10);
        shield.lineTo(111, 62);
        shield.quadTo(111, 100, 62.5, 117);
        shield.quadTo(14, 100, 14, 62);
        shield.closeSubpath();
        painter.setPen(QPen(Qt::black, 6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shield);

        QPolygonF star;
        const double cx = 62.5, cy = 58, outer = 34, inner = 13.5;
        // Ten vertices 36 degrees apart alternate between the outer and inner radius, starting
        // straight up: i = 0 gives (62.5, 24), since y grows downward.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? outer : inner;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(star);
    }
    QImage image = makeMonoImage(125, 125);
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 125; ++x)
            if (qGray(canvas.pixel(x, y)) < 128) image.setPixel(x, y, 1);
    return image;
}

} // namespace morvi
