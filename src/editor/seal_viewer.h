#pragma once
// The viewer of the final seal bitmap: a 201 x 201 image ("Image5") whose
// pixels 0..199 show either the whole bitmap reduced (ink lines stay visible:
// merged pixels are ANDed) or, zoomed, a 1:1 window of 200 x 200 pixels moved
// with two scroll bars; the zoom toggle "+" and the centring button "C".
//
// Mouse work: in the click mode "Заливка" a release asks for a fill at the
// bitmap pixel under the mouse; in "Коррекция" a plain left drag records a
// path of bitmap pixels, marked in red on the viewer, and the release hands it
// over. The viewer only maps and records; the page runs the commands.
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <vector>

class QMouseEvent;
class QScrollBar;
class QToolButton;

namespace morvi {

// "На клик": what a click on the viewer does.
enum class ClickMode { None = 0, Fill = 1, Correction = 2 };

class SealViewer : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kViewPx = 200;  // the drawn view
    static constexpr int kImagePx = 201; // the image control and its picture
    static constexpr int kMaxPathPoints = 20000;

    explicit SealViewer(QWidget* parent = nullptr);

    // The bitmap shown (not owned; it must outlive the viewer or be replaced).
    void setBitmap(const QImage* bitmap) { bitmap_ = bitmap; }

    // showim: redraws the view from the bitmap, the zoom toggle and the scroll
    // positions. The red path marks vanish.
    void showim();

    // Shows the image and the zoom toggle (hidden until the first seal).
    void showImage();
    // For a new bitmap of side n: both scroll ranges 0..n - 200, each position
    // (n - 200) div 2.
    void setSide(int32_t n);

    void setClickMode(ClickMode mode) { clickMode_ = mode; }
    ClickMode clickMode() const { return clickMode_; }

    bool zoomed() const;
    // Sets the zoom toggle's state as a stored design does: no handler runs.
    void setZoomed(bool down);

    // Viewer position to bitmap pixel (vtox, vtoy): zoomed, plus the scroll
    // position; otherwise X * W div 201, the width of the image control.
    int32_t vtox(int32_t x) const;
    int32_t vtoy(int32_t y) const;

    // The recorded correction path, in bitmap pixels; at most 20000 points, the
    // last one replaced by each newer point once the path is full.
    const std::vector<QPoint>& path() const { return path_; }
    // Records the viewer point p (press and drag in "Коррекция").
    void recordPoint(QPoint p);

    // The viewer's own 201 x 201 picture, as shown.
    const QImage& picture() const { return picture_; }

  signals:
    // "Заливка": a release at bitmap pixel p.
    void fillRequested(QPoint p);
    // "Коррекция": a release ending a drag; the path may be empty.
    void correctionRequested(const std::vector<QPoint>& path);
    // The zoom toggle was clicked; down: zoomed.
    void zoomClicked(bool down);

  private:
    friend class ViewerImage;
    void mousePressed(QMouseEvent* event, bool doubleClick); // Image5MouseDown
    void mouseMoved(QMouseEvent* event);                     // Image5MouseMove
    void mouseReleased(QMouseEvent* event);                  // Image5MouseUp
    void zoomToggled();                                      // SpeedButton17Click
    void centreWindow();                                     // SpeedButton15Click
    int32_t bitmapWidth() const;
    int32_t bitmapHeight() const;

    const QImage* bitmap_ = nullptr;
    QImage picture_;
    QWidget* image_;
    QToolButton* zoom_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QToolButton* centre_;
    ClickMode clickMode_ = ClickMode::None;
    std::vector<QPoint> path_;
};

} // namespace morvi
