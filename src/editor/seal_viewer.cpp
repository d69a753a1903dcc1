#include "editor/seal_viewer.h"

#include "platform/raster.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

namespace morvi {

// The image control: paints the viewer's picture and passes the mouse on.
class ViewerImage : public QWidget {
  public:
    explicit ViewerImage(SealViewer& viewer) : QWidget(&viewer), viewer_(viewer) {
        setObjectName(QStringLiteral("Image5"));
        setFixedSize(SealViewer::kImagePx, SealViewer::kImagePx);
        setCursor(Qt::CrossCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, viewer_.picture_);
    }
    void mousePressEvent(QMouseEvent* e) override { viewer_.mousePressed(e, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { viewer_.mousePressed(e, true); }
    void mouseMoveEvent(QMouseEvent* e) override { viewer_.mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { viewer_.mouseReleased(e); }

  private:
    SealViewer& viewer_;
};

namespace {

QScrollBar* makeScrollBar(Qt::Orientation orientation, const char* name, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setSingleStep(5);
    bar->setPageStep(20);
    bar->hide();
    return bar;
}

// Exactly the left button held, and no Shift, Ctrl or Alt.
bool plainLeft(const QMouseEvent* e) {
    constexpr Qt::KeyboardModifiers keys =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    return e->buttons() == Qt::LeftButton && (e->modifiers() & keys) == 0;
}

} // namespace

SealViewer::SealViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SealViewer"));
    const int bar = 16;
    setFixedSize(kImagePx + bar + 1, kImagePx + bar + 1);

    image_ = new ViewerImage(*this);
    image_->move(0, 0);
    image_->hide();
    picture_ = QImage(kImagePx, kImagePx, QImage::Format_RGB32);
    picture_.fill(Qt::white);

    horizontal_ = makeScrollBar(Qt::Horizontal, "ScrollBar1", this);
    horizontal_->setGeometry(0, kImagePx, kImagePx, bar);
    vertical_ = makeScrollBar(Qt::Vertical, "ScrollBar2", this);
    vertical_->setGeometry(kImagePx, 0, bar, kImagePx);
    // ScrollBar1Change serves both.
    connect(horizontal_, &QScrollBar::valueChanged, this, &SealViewer::showim);
    connect(vertical_, &QScrollBar::valueChanged, this, &SealViewer::showim);

    centre_ = new QToolButton(this);
    centre_->setObjectName(QStringLiteral("SpeedButton15"));
    centre_->setText(QStringLiteral("C"));
    centre_->setGeometry(kImagePx, kImagePx, 17, 17);
    centre_->hide();
    connect(centre_, &QToolButton::clicked, this, &SealViewer::centreWindow);

    zoom_ = new QToolButton(this);
    zoom_->setObjectName(QStringLiteral("SpeedButton17"));
    zoom_->setText(QStringLiteral("+"));
    zoom_->setCheckable(true);
    zoom_->setGeometry(0, 0, 33, 33);
    zoom_->hide();
    zoom_->raise();
    connect(zoom_, &QToolButton::clicked, this, &SealViewer::zoomToggled);
}

int32_t SealViewer::bitmapWidth() const {
    return bitmap_ != nullptr ? bitmap_->width() : 0;
}

int32_t SealViewer::bitmapHeight() const {
    return bitmap_ != nullptr ? bitmap_->height() : 0;
}

void SealViewer::showim() {
    if (bitmap_ != nullptr && !bitmap_->isNull()) {
        const raster::RectPx view{0, 0, kViewPx, kViewPx};
        if (zoomed()) {
            const int32_t p1 = horizontal_->value(), p2 = vertical_->value();
            raster::stretchBlt(picture_, view, *bitmap_, {p1, p2, p1 + kViewPx, p2 + kViewPx},
                               raster::Rop::SrcCopy);
        } else {
            const int32_t w = bitmap_->width();
            raster::stretchBlt(picture_, view, *bitmap_, {0, 0, w, w}, raster::Rop::SrcCopy);
        }
    }
    // The last row and column are never part of the view: they stay white, and
    // path marks made there vanish with the others.
    for (int i = 0; i < kImagePx; ++i) {
        picture_.setPixel(kViewPx, i, 0xFFFFFFFFu);
        picture_.setPixel(i, kViewPx, 0xFFFFFFFFu);
    }
    image_->update();
}

void SealViewer::showImage() {
    image_->show();
    zoom_->show();
    zoom_->raise();
}

void SealViewer::setSide(int32_t n) {
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setRange(0, n - kViewPx);
        bar->setValue((n - kViewPx) / 2);
    }
}

bool SealViewer::zoomed() const {
    return zoom_->isChecked();
}

void SealViewer::setZoomed(bool down) {
    zoom_->setChecked(down);
}

void SealViewer::zoomToggled() {
    const bool down = zoomed();
    horizontal_->setVisible(down);
    vertical_->setVisible(down);
    centre_->setVisible(down);
    showim();
    emit zoomClicked(down);
}

void SealViewer::centreWindow() {
    for (QScrollBar* bar : {horizontal_, vertical_})
        bar->setValue((bar->maximum() + kViewPx) / 2 - kViewPx / 2);
    showim();
}

int32_t SealViewer::vtox(int32_t x) const {
    if (zoomed()) return x + horizontal_->value();
    return static_cast<int32_t>(int64_t{x} * bitmapWidth() / kImagePx);
}

int32_t SealViewer::vtoy(int32_t y) const {
    if (zoomed()) return y + vertical_->value();
    return static_cast<int32_t>(int64_t{y} * bitmapHeight() / kImagePx);
}

void SealViewer::recordPoint(QPoint p) {
    const QPoint pixel(vtox(p.x()), vtoy(p.y()));
    if (path_.size() < kMaxPathPoints)
        path_.push_back(pixel);
    else
        path_.back() = pixel;
    if (picture_.rect().contains(p)) {
        picture_.setPixel(p, qRgb(255, 0, 0));
        image_->update();
    }
}

void SealViewer::mousePressed(QMouseEvent* event, bool doubleClick) {
    path_.clear();
    if (clickMode_ == ClickMode::Correction && !doubleClick && plainLeft(event))
        recordPoint(event->position().toPoint());
}

void SealViewer::mouseMoved(QMouseEvent* event) {
    if (clickMode_ == ClickMode::Correction && plainLeft(event))
        recordPoint(event->position().toPoint());
}

void SealViewer::mouseReleased(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    switch (clickMode_) {
    case ClickMode::Fill:
        emit fillRequested(QPoint(vtox(p.x()), vtoy(p.y())));
        break;
    case ClickMode::Correction: {
        const std::vector<QPoint> path = std::move(path_);
        path_.clear();
        emit correctionRequested(path);
        break;
    }
    case ClickMode::None:
        break;
    }
}

} // namespace morvi
