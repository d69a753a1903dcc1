#pragma once
// The page "Форма" of the main window: the outline editor group "Макет формы"
// and the frame group "Параметры рамки", which holds the sub-picture group
// "Подрисунок".
#include <QWidget>

namespace morvi {

struct EditorContext;
class FrameGroup;
class ShapeGroup;

class ShapePage : public QWidget {
    Q_OBJECT
  public:
    explicit ShapePage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them, draws the start-up outline and arms the redraw delay; the main
    // window's start-up calls it before the new-seal file is written.
    void startUp();

    // Before a read design's controls are shown: the side number takes any
    // value the file holds.
    void openSideNumberRange();
    // After a design was read, while the window is still loading it: the frame
    // sample is drawn (which arms the redraw delay), then the outline group
    // shows the outline, arranges its fields and enables the radius fields.
    void showDesign();

  signals:
    // The outline kind is made of sides (polyline, polygon, rectangle) or not
    // (ellipse, circle): band options that only sides have are shown or hidden.
    void sideOptionsShown(bool shown);

  private:
    EditorContext& context_;
    ShapeGroup* shapeGroup_;
    FrameGroup* frameGroup_;
};

} // namespace morvi
