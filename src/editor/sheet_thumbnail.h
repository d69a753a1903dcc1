#pragma once
// The sheet thumbnail `Panel7` ("Лист"): a small picture of the sheet in its
// proportions with a crosshair (`Shape1` vertical, `Shape2` horizontal, 17
// pixels each, in the ink colour) at the seal's place. A click (any button)
// is reported with its pixel; the owner moves the crosshair.
#include "platform/colour.h"

#include <QFrame>

namespace morvi {

class SheetThumbnail : public QFrame {
    Q_OBJECT
  public:
    explicit SheetThumbnail(QWidget* parent = nullptr);

    // The lines cross at the thumbnail's pixel (cx, cy).
    void placeCrosshair(QPoint crossing);
    QPoint crosshair() const { return crossing_; }
    void setInkColour(TColor colour);

  signals:
    void clicked(QPoint pixel); // Panel7MouseUp

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QWidget* vertical_;
    QWidget* horizontal_;
    QPoint crossing_;
};

} // namespace morvi
