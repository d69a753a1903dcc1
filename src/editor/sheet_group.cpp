/*
 * Shows the sheet with the seal's place on it and hands the finished seal to the save, print and
 * Word commands. The shared seal state is the one source for sheet and place: a field or a click
 * on the thumbnail changes it, and showcr then puts the crosshair where it says. A changed sheet
 * size first refits the thumbnail, and only a new pixel size goes on to the clamps in
 * thumbnailResized.
 */
#include "editor/sheet_group.h"

#include "editor/bound_controls.h"
#include "editor/editor_context.h"
#include "editor/numeric_field.h"
#include "editor/sheet_thumbnail.h"
#include "editor/up_down.h"
#include "output/finishing_commands.h"
#include "output/sheet_placement.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace morvi {

namespace {

constexpr int kSheetAreaPx = 121; // the thumbnail is centred across this width
constexpr int kThumbnailTop = 20;
constexpr int kFieldsLeft = 126;

} // namespace

SheetGroup::SheetGroup(EditorContext& context, FinishingCommands& finishing, QWidget* parent)
    : QGroupBox(QStringLiteral("Распечатка"), parent), state_(context.state), finishing_(finishing),
      commands_(context.state, context.dialogs) {
    setObjectName(QStringLiteral("SheetGroup"));
    resize(kWidth, kHeight);

    thumbnail_ = new SheetThumbnail(this);
    thumbnail_->setGeometry(8, kThumbnailTop, kThumbnailSidePx, kThumbnailSidePx);
    connect(thumbnail_, &SheetThumbnail::clicked, this, &SheetGroup::thumbnailClicked);

    // Each field with its caption above and its stepper beside it; the
    // steppers are not bound to the fields: only their clicks matter.
    // The group widens to its longest caption, so no font clips one.
    int captionWidth = kWidth - kFieldsLeft - 4;
    // Builds one row, 40 pixels below the previous one: index 2 puts its caption at 96 and its
    // field and stepper at 112. captionWidth is captured by reference and grows with the widest
    // caption, so the final resize has to wait until all four rows exist.
    const auto field = [&](ControlId id, ControlId stepper, const QString& caption, int index) {
        const int top = 16 + index * 40;
        auto* label = new QLabel(caption, this);
        captionWidth = std::max(captionWidth, label->sizeHint().width());
        label->setGeometry(kFieldsLeft, top, label->sizeHint().width(), 16);
        QLineEdit* edit = makeField(id, this);
        edit->setGeometry(kFieldsLeft, top + 16, 80, 21);
        label->setBuddy(edit);
        UpDown* upDown = makeUpDown(stepper, *edit, context, this);
        upDown->setGeometry(kFieldsLeft + 80, top + 16, 16, 21);
        return edit;
    };
    widthField_ = field(ControlId::SheetWidthEdit, ControlId::SheetWidthStepper,
                        QStringLiteral("Ширина листа в см"), 0);
    heightField_ = field(ControlId::SheetHeightEdit, ControlId::SheetHeightStepper,
                         QStringLiteral("Высота листа в см"), 1);
    xField_ = field(ControlId::SealPosXEdit, ControlId::SealPosXStepper,
                    QStringLiteral("Размещение по X"), 2);
    yField_ = field(ControlId::SealPosYEdit, ControlId::SealPosYStepper,
                    QStringLiteral("Размещение по Y"), 3);
    // With no caption wider than 102 pixels this gives the 232 of kWidth; a caption of 120 makes
    // the group 250 wide.
    resize(kFieldsLeft + captionWidth + 4, kHeight);
    // The sheet fields only redraw the thumbnail; nothing of the seal changes.
    FollowUps followUps;
    followUps.define(AfterChange::SheetSize, [this] { sheetSized(); });
    followUps.define(AfterChange::SealPlace, [this] { showcr(); });
    bindField(*widthField_, ControlId::SheetWidthEdit, context, followUps);
    bindField(*heightField_, ControlId::SheetHeightEdit, context, followUps);
    bindField(*xField_, ControlId::SealPosXEdit, context, followUps);
    bindField(*yField_, ControlId::SealPosYEdit, context, followUps);

    exMethod_ =
        makeCheckBox(ControlId::ExPrintingCheckBox, QStringLiteral("EX-метод"), context, this);
    exMethod_->setGeometry(8, 124, 110, 20);

    auto* printButton = new QToolButton(this);
    printButton->setObjectName(QStringLiteral("SpeedButton18"));
    printButton->setText(QStringLiteral("Распечатать"));
    printButton->setGeometry(8, 148, 110, 27);
    connect(printButton, &QToolButton::clicked, this, &SheetGroup::print);

    auto* wordButton = new QToolButton(this);
    wordButton->setObjectName(QStringLiteral("SpeedButton43"));
    wordButton->setText(QStringLiteral("Вставить в Word"));
    wordButton->setGeometry(8, 180, 110, 27);
    connect(wordButton, &QToolButton::clicked, this, &SheetGroup::insertIntoDocument);
}

void SheetGroup::startUp() {
    xField_->setText(canonicalNumberText(state_.sealPosXCm));
    yField_->setText(canonicalNumberText(state_.sealPosYCm));
    heightField_->setText(canonicalNumberText(state_.sheetHeightCm));
    widthField_->setText(canonicalNumberText(state_.sheetWidthCm));
    // Needed even after the handlers, because sheetSized places the crosshair only when the
    // thumbnail's pixel size changes.
    showcr();
}

void SheetGroup::showSheet() {
    // Calling fitThumbnail directly skips thumbnailResized, so a stored place beyond the sheet's
    // edge is not pulled back here.
    fitThumbnail();
    showcr();
}

void SheetGroup::setInkColour(TColor colour) {
    thumbnail_->setInkColour(colour);
}

bool SheetGroup::fitThumbnail() {
    const QSize size = thumbnailSize(state_.sheetWidthCm, state_.sheetHeightCm);
    const QSize before = thumbnail_->size();
    // A thumbnail 85 pixels wide starts at 18, leaving 18 pixels free on either side.
    thumbnail_->setGeometry(idiv(kSheetAreaPx - size.width(), 2), kThumbnailTop, size.width(),
                            size.height());
    return size != before;
}

void SheetGroup::sheetSized() {
    // The clamps and the crosshair follow only a change of the size in pixels.
    if (fitThumbnail()) thumbnailResized();
}

// Pulls the place back when the sheet has shrunk past it: with X at 15 and a new width of 10, X
// becomes 10, while a place exactly on the edge stays. The state is written before the field, so
// whatever the text change sets off already sees the clamped value.
void SheetGroup::thumbnailResized() {
    if (state_.sealPosXCm > state_.sheetWidthCm) {
        state_.sealPosXCm = state_.sheetWidthCm;
        xField_->setText(canonicalNumberText(state_.sealPosXCm));
    }
    if (state_.sealPosYCm > state_.sheetHeightCm) {
        state_.sealPosYCm = state_.sheetHeightCm;
        yField_->setText(canonicalNumberText(state_.sealPosYCm));
    }
    showcr();
}

// Both coordinates go into the state before either field changes, so a redraw set off by the X
// field does not use the old Y. The last showcr covers a field that already shows the new text,
// for which QLineEdit signals no change.
void SheetGroup::thumbnailClicked(QPoint p) {
    const QPointF place =
        clickedPlace(p, thumbnail_->size(), state_.sheetWidthCm, state_.sheetHeightCm);
    state_.sealPosXCm = place.x();
    state_.sealPosYCm = place.y();
    // The fields' handlers take the rounded values over and move the crosshair.
    xField_->setText(canonicalNumberText(place.x()));
    yField_->setText(canonicalNumberText(place.y()));
    showcr();
}

void SheetGroup::showcr() {
    thumbnail_->placeCrosshair(crosshairPixel(thumbnail_->size(), state_.sheetWidthCm,
                                              state_.sheetHeightCm, state_.sealPosXCm,
                                              state_.sealPosYCm));
}

// The three commands receive null while no seal has been created. Otherwise the pointer leads to
// the bitmap held by the finishing commands, not to a copy, and is fetched anew for each command.
const QImage* SheetGroup::finalSeal() const {
    return finishing_.sealCreated() ? &finishing_.bitmap() : nullptr;
}

void SheetGroup::savePicture() {
    commands_.savePicture(finalSeal());
}

void SheetGroup::print() {
    commands_.print(finalSeal(), exMethod_->isChecked());
}

void SheetGroup::insertIntoDocument() {
    commands_.insertIntoDocument(finalSeal());
}

} // namespace morvi
