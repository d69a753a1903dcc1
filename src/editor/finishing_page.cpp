/*
 * Lays out the page for the final seal bitmap and keeps its view in step with the commands that
 * change it. One FinishingCommands object holds the bitmap and the undo stack; the viewer shows
 * that bitmap and the imprint group works on the same object. Clicks and paths from the viewer
 * become commands, and a command that reports success leads to a repaint and to the Undo button
 * being shown or hidden by the undo count. The resolution and the zoom setting live in the shared
 * seal state.
 */
#include "editor/finishing_page.h"

#include "editor/editor_context.h"
#include "editor/imprint_group.h"
#include "editor/numeric_field.h"
#include "editor/seal_viewer.h"
#include "editor/up_down.h"

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QToolButton>

namespace morvi {

namespace {

constexpr int kViewerLeft = 152;
constexpr int kViewerTop = 8;
// Where the group "Распечатка" stands, and its least size.
constexpr QRect kDeliveryPlace(380, 8, 232, 220);

} // namespace

FinishingPage::FinishingPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context),
      commands_(std::make_unique<FinishingCommands>(context.state, context.dialogs, context.random,
                                                    context.tempFolder.path(),
                                                    &context.renderHost)) {
    setObjectName(QStringLiteral("FinishingPage"));
    setMinimumSize(620, 420);

    auto* create = new QToolButton(this);
    create->setObjectName(QStringLiteral("SpeedButton3"));
    create->setText(QStringLiteral("Создать"));
    QFont bold = create->font();
    bold.setBold(true);
    create->setFont(bold);
    create->setGeometry(8, 8, 136, 33);
    connect(create, &QToolButton::clicked, this, &FinishingPage::createClicked);

    auto* resolutionLabel = new QLabel(QStringLiteral("Разрешение в пикселях"), this);
    resolutionLabel->setWordWrap(true);
    resolutionLabel->setGeometry(8, 46, 140, 34);
    // The up-down is not tied to the field: each one's handler stores the
    // design's resolution and shows it in the other.
    resolutionField_ = new QLineEdit(this);
    resolutionField_->setGeometry(8, 82, 64, 21);
    // bindResolution returns the up-down it makes, which is placed flush against the field's right
    // edge: 8 + 64 = 72.
    bindResolution(*resolutionField_, context_, this)->setGeometry(72, 82, 16, 21);

    viewer_ = new SealViewer(this);
    viewer_->move(kViewerLeft, kViewerTop);
    viewer_->setBitmap(&commands_->bitmap());
    connect(viewer_, &SealViewer::fillRequested, this, &FinishingPage::fillAt);
    connect(viewer_, &SealViewer::correctionRequested, this, &FinishingPage::correctAlong);
    connect(viewer_, &SealViewer::zoomClicked, this,
            [this](bool down) { context_.state.controls.viewerOneToOne = down; });

    // At the top-right corner of the view.
    undoButton_ = new QToolButton(this);
    undoButton_->setObjectName(QStringLiteral("SpeedButton32"));
    undoButton_->setText(QStringLiteral("Undo"));
    // The button's right edge meets the image's: its left edge is the image's right edge less its
    // own width of 41.
    undoButton_->setGeometry(kViewerLeft + SealViewer::kImagePx - 41, kViewerTop, 41, 33);
    undoButton_->hide();
    connect(undoButton_, &QToolButton::clicked, this, &FinishingPage::undoClicked);

    imprint_ = new ImprintGroup(context, *commands_, this);
    imprint_->move(8, 236);
    connect(imprint_, &ImprintGroup::bitmapChanged, this, &FinishingPage::bitmapChanged);
    connect(imprint_, &ImprintGroup::clickModeChanged, viewer_, &SealViewer::setClickMode);
}

FinishingPage::~FinishingPage() = default;

void FinishingPage::startUp() {
    ControlSettings& c = context_.state.controls;
    c.viewerOneToOne = viewer_->zoomed();
    imprint_->showState();
}

void FinishingPage::releaseZoom() {
    viewer_->setZoomed(false);
}

int FinishingPage::undoCount() const {
    return commands_->undoCount();
}

void FinishingPage::setDeliveryGroup(QWidget* group) {
    group->setParent(this);
    // The group grows to what its captions need.
    QRect place = kDeliveryPlace;
    // Each side takes the larger value: a group of 260 by 200 gets 260 by 220.
    place.setSize(place.size().expandedTo(group->size()));
    group->setGeometry(place);
    // setParent hides a widget, so it must be shown again.
    group->show();
}

void FinishingPage::createClicked() {
    const int n = context_.state.controls.resolutionPx;
    const bool rendered = commands_->create(n);
    // Set before the early return, since the undo count decides the button even when no bitmap was
    // rendered.
    undoButton_->setVisible(commands_->undoCount() > 0);
    if (!rendered) return;
    viewer_->showImage();
    // Shows the number that was rendered, whatever text stood in the field.
    resolutionField_->setText(QString::number(n));
    viewer_->setSide(n);
    viewer_->showim();
}

void FinishingPage::undoClicked() {
    // Repaints only if the undo succeeded; the button goes once the undo count is down to zero.
    if (commands_->undo()) viewer_->showim();
    undoButton_->setVisible(commands_->undoCount() > 0);
}

void FinishingPage::bitmapChanged() {
    undoButton_->setVisible(commands_->undoCount() > 0);
    viewer_->showim();
}

void FinishingPage::fillAt(QPoint pixel) {
    // A fill that reports false leaves the view and the button alone.
    if (commands_->fill(pixel.x(), pixel.y())) bitmapChanged();
}

void FinishingPage::correctAlong(const std::vector<QPoint>& path) {
    if (commands_->pathCorrection(path)) bitmapChanged();
}

} // namespace morvi
