#pragma once
// The preview window "Просмотр": a small window beside the main window that
// shows the seal, rendered into its image whenever the redraw delay expires
// while the preview is on, at once when it is switched on and when its size
// changes. Its size is fixed for the user (140 x 140 client pixels).
#include "model/seal_state.h"
#include "model/stored_render_values.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace morvi {

class RenderHost;
class Renderer;

class PreviewWindow : public QWidget {
    Q_OBJECT
  public:
    // mainWindow: the window it is placed beside. Each render stores the
    // inscribed radius in `state` and the values the parameter file keeps in
    // `renderValues`.
    PreviewWindow(SealState& state, StoredRenderValues& renderValues, RenderHost& host,
                  QWidget* mainWindow);
    ~PreviewWindow() override;

    // Renders the seal into the image (nothing while the window is hidden or no
    // outline is set) and repaints.
    void draw();
    // The image of the last render (paintbox1), 16 bits per pixel.
    const QImage& image() const { return image_; }
    // Places the window to the right of the main window, centred on it
    // vertically, or as near to that as the screen allows.
    void placeBesideMainWindow();

  signals:
    // The user closed the window with its close box.
    void closedByUser();
    // A render has been drawn into the image.
    void rendered();

  protected:
    void showEvent(QShowEvent* event) override;     // FormShow
    void resizeEvent(QResizeEvent* event) override; // FormResize
    void closeEvent(QCloseEvent* event) override;   // FormClose
    void paintEvent(QPaintEvent* event) override;

  private:
    SealState& state_;
    StoredRenderValues& renderValues_;
    RenderHost& host_;
    QWidget* mainWindow_;
    // One renderer for every preview: the glyph shapes and face measurements it
    // keeps make the next preview of the same texts quicker. Its working tables
    // are large, so it lives on the heap.
    std::unique_ptr<Renderer> renderer_;
    QImage image_;
};

} // namespace morvi
