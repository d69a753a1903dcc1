#pragma once
// The outline editor "sform": a 150 x 150 pixel picture of the outline at the
// scale of the seal field. Its centre pixel (75, 75) is the seal centre and 150
// pixels span sealSizeMm millimetres. It draws the outline from the design and
// reports the mouse; the shape group decides what the mouse does.
#include "editor/editor_state.h"
#include "model/seal_state.h"

#include <QImage>
#include <QWidget>

namespace morvi {

class OutlineEditor : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSize = 150;
    static constexpr int kCentre = 75;

    OutlineEditor(SealState& state, const EditorState& editor, QWidget* parent = nullptr);

    // clearform: white, with the red centre cross; the cross cursor while the
    // outline is being drawn.
    void clearform();
    // showform: the outline (fixed: from its millimetres; being drawn: from the
    // live pixel sizes), then the centre cross over it. While a polyline is being
    // drawn, the end of its last side first takes the mouse position.
    void showform();

    const QImage& image() const { return image_; }

  signals:
    // Editor pixels; while a button is held they may lie outside 0..149.
    void mouseMoved(int x, int y);
    void mouseReleased(Qt::MouseButton button, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void drawSideList();
    void drawCross();
    void drawEllipse(int rx, int ry);
    QPoint toPixels(double xMm, double yMm) const;

    SealState& state_;
    const EditorState& editor_;
    QImage image_;
};

} // namespace morvi
