/*
 * Sets the outline group and the frame group side by side, carries the outline's side options to
 * the frame group and out of the page, and passes on start-up and design loading.
 */
#include "editor/shape_page.h"

#include "editor/editor_context.h"
#include "editor/frame_group.h"
#include "editor/shape_group.h"

#include <QHBoxLayout>

namespace morvi {

ShapePage::ShapePage(EditorContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("ShapePage"));
    shapeGroup_ = new ShapeGroup(context_, this);
    frameGroup_ = new FrameGroup(context_, this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(shapeGroup_, 0, Qt::AlignTop);
    layout->addWidget(frameGroup_, 0, Qt::AlignTop);
    connect(shapeGroup_, &ShapeGroup::sideOptionsShown, frameGroup_, &FrameGroup::showSideOptions);
    connect(shapeGroup_, &ShapeGroup::sideOptionsShown, this, &ShapePage::sideOptionsShown);
}

// The frame group starts while the outline is still not ready; finishStartUp has to come last,
// since it draws the outline and arms the redraw.
void ShapePage::startUp() {
    shapeGroup_->startUpFields();
    frameGroup_->startUp();
    shapeGroup_->finishStartUp();
}

void ShapePage::openSideNumberRange() {
    shapeGroup_->openSideNumberRange();
}

void ShapePage::showDesign() {
    frameGroup_->showramka();
    shapeGroup_->showDesign();
}

} // namespace morvi
