/*
 * Keeps the rendered seal in an off-screen image and only copies it when painting, so uncovering
 * the window costs no new render. Showing the window first places it; a change of size replaces
 * the image and renders again. Each completed render writes its results into the shared design and
 * stored values before it is announced.
 */
#include "editor/preview_window.h"

#include "editor/window_placement.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include <QCloseEvent>
#include <QPainter>
#include <memory>

namespace morvi {

// mainWindow serves only for placement. The Qt parent is null, so the main window neither owns nor
// deletes this one.
PreviewWindow::PreviewWindow(SealState& state, StoredRenderValues& renderValues, RenderHost& host,
                             QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      state_(state), renderValues_(renderValues), host_(host), mainWindow_(mainWindow),
      renderer_(std::make_unique<Renderer>(state, &host)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Просмотр"));
    setFixedSize(140, 140);
    image_ = QImage(width(), height(), raster::kFinalBitmapFormat);
    raster::fillWhite(image_);
}

// Defined here because destroying the unique_ptr needs the complete Renderer, which the header
// only declares.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::draw() {
    if (!isVisible() || image_.isNull()) return;
    const RenderResult result = renderer_->drawSeal(image_, false);
    // The design keeps the inscribed radius of its last rendering.
    if (result.inscribedRadius) state_.inscribedRadius = *result.inscribedRadius;
    // Stored before rendered() is emitted, so directly connected slots already see the values of
    // this render.
    renderValues_ = result.stored;
    update();
    emit rendered();
}

void PreviewWindow::placeBesideMainWindow() {
    if (mainWindow_ == nullptr) return;
    const QWidget& main = *mainWindow_;
    placeByFrame(
        *this, [&main](const QSize& frame) { return besideWindow(main.frameGeometry(), frame); },
        main);
}

void PreviewWindow::showEvent(QShowEvent* event) {
    placeBesideMainWindow();
    QWidget::showEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A minimised window reports no area: keep the last picture.
    if (width() <= 0 || height() <= 0) return;
    // The new image starts white because draw() returns early while the window is hidden, which
    // would leave its pixels uninitialised.
    image_ = QImage(width(), height(), raster::kFinalBitmapFormat);
    raster::fillWhite(image_);
    draw();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closedByUser();
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), image_);
}

} // namespace morvi
