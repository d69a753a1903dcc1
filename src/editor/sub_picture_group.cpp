/*
 * Builds a group box for a picture with its size and offset, and puts a chosen picture into the
 * shared editor state. The constructor makes the controls, lays them out, then connects the button
 * and binds the offset fields. A click on the button runs openPicture, which writes the picture to
 * context_.state and to the preview and ends with context_.showr(). The context is held by
 * reference, so it must outlive the group.
 */
#include "editor/sub_picture_group.h"

#include "editor/bound_controls.h"
#include "editor/editor_context.h"
#include "editor/image_view.h"
#include "editor/numeric_field.h"
#include "editor/picture_dialog.h"
#include "editor/up_down.h"
#include "output/final_seal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace morvi {

namespace {} // namespace

// The widgets and the grid have the group as their parent, so Qt deletes them with it and the
// member pointers own nothing.
SubPictureGroup::SubPictureGroup(EditorContext& context, QWidget* parent)
    : QGroupBox(QStringLiteral("Подрисунок"), parent), context_(context) {
    setObjectName(QStringLiteral("GroupBox7"));
    use_ = makeCheckBox(ControlId::UseSubPictureCheckBox, QStringLiteral("Использовать подрисунок"),
                        context_, this);
    auto* open = new QPushButton(QStringLiteral("Открыть"), this);
    open->setObjectName(QStringLiteral("Button1"));
    picture_ = new ImageView(QStringLiteral("Image6"), QSize(97, 97), true, this);
    width_ = makeTrackBar(ControlId::SubPictureWidthTrackBar, context_, this);
    height_ = makeTrackBar(ControlId::SubPictureHeightTrackBar, context_, this);
    offsetX_ = makeField(ControlId::SubPictureOffsetXEdit, this);
    // The text is set before the field goes to makeUpDown: an UpDown reads its position from the
    // field's text when it is associated.
    offsetX_->setText(QStringLiteral("0"));
    offsetY_ = makeField(ControlId::SubPictureOffsetYEdit, this);
    offsetY_->setText(QStringLiteral("0"));
    auto* offsetXStepper =
        makeUpDown(ControlId::SubPictureOffsetXStepper, *offsetX_, context_, this);
    auto* offsetYStepper =
        makeUpDown(ControlId::SubPictureOffsetYStepper, *offsetY_, context_, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(use_, 0, 0, 1, 4);
    // Spans rows 1 to 4 of column 0, which leaves row 5 of that column to the button.
    grid->addWidget(picture_, 1, 0, 4, 1);
    grid->addWidget(open, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Размер:"), this), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("X:"), this), 2, 1);
    grid->addWidget(width_, 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), this), 3, 1);
    grid->addWidget(height_, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Смещение:"), this), 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("По X:"), this), 5, 1);
    grid->addWidget(offsetX_, 5, 2);
    grid->addWidget(offsetXStepper, 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("По Y:"), this), 6, 1);
    grid->addWidget(offsetY_, 6, 2);
    grid->addWidget(offsetYStepper, 6, 3);

    connect(open, &QPushButton::clicked, this, &SubPictureGroup::openPicture);
    // makeField gets no context, unlike the calls for the check box and the track bars, so the two
    // fields are bound here, after their first text is set.
    bindField(*offsetX_, ControlId::SubPictureOffsetXEdit, context_);
    bindField(*offsetY_, ControlId::SubPictureOffsetYEdit, context_);
}

void SubPictureGroup::openPicture() {
    // The renderer stretches the sub-picture over at most 200 % of the seal's
    // square, which is at most kMaxFinalSide pixels in a final seal: a larger
    // picture is kept at that size (a preview window larger than a final seal
    // stretches it up from there).
    const auto chosen =
        askForPicture(context_.dialogs, QSize(2 * kMaxFinalSide, 2 * kMaxFinalSide));
    // Without a picture the state and the preview keep the one they had, and showr() is not
    // called.
    if (!chosen) return;
    const QImage& picture = *chosen;
    // Stored before showr(), so that whatever it runs finds the new picture in the state.
    context_.state.controls.subPicture = picture;
    picture_->setImage(picture);
    context_.showr();
}

} // namespace morvi
