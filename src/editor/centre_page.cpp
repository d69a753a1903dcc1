/*
 * Builds the centre page and keeps its controls and the shared SealState in step. The constructor
 * clamps the slot index, makes and lays out the controls and connects them; startUp then fills
 * them from the state. Stepping the selector stores the new index and calls showSlot, which
 * reloads the slot controls. Text edits go the other way: the editor's text is copied into the
 * state and showr is called. The index must be set before a slot control is written, because the
 * handlers store into the slot it names.
 */
#include "editor/centre_page.h"

#include "editor/bound_controls.h"
#include "editor/colour_swatch.h"
#include "editor/editor_context.h"
#include "editor/font_controls.h"
#include "editor/image_view.h"
#include "editor/layout_helpers.h"
#include "editor/numeric_field.h"
#include "editor/picture_dialog.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "platform/number_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvi {

namespace {

using enum ControlId;

} // namespace

CentrePage::CentrePage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("CentrePage"));
    SealState& s = context_.state;
    // The selected slot is kept within 1..5 whatever a design file held.
    s.selectedPicture = std::clamp(s.selectedPicture, 1, kCentrePicCount);

    editor_ = new RichTextEditor(this);
    editor_->setObjectName(QStringLiteral("editorc"));
    fontControls_ = new FontControls(kCentreFontControlNames, context_, this);
    fontControls_->setEditor(editor_);

    // The numeric fields, each bound to its value: the centre block's settings,
    // then the values of the slot shown (hidden with the slot). Their rows in the
    // table of control bindings say how each is read, corrected and stored.
    auto* fieldsGrid = new QGridLayout;
    auto* slotGrid = new QGridLayout;
    // Each grid has its own row counter, and the headings use up a row too: in the block grid the
    // first three fields take rows 0 to 2, the heading "Интервалы" row 3 and the two spacings rows
    // 4 and 5.
    int fieldRow = 0, slotRow = 0;
    const auto blockField = [&](ControlId field, ControlId upDown, const char* caption) {
        return addFieldRow(*fieldsGrid, fieldRow++, field, upDown, QString::fromUtf8(caption),
                           context_, this)
            .field;
    };
    // Works like blockField, but also adds the label, field and arrows to slotControls_, so that
    // shownClicked hides and shows them with the slot.
    const auto slotField = [&](ControlId field, ControlId upDown, const char* caption) {
        const FieldRow made = addFieldRow(*slotGrid, slotRow++, field, upDown,
                                          QString::fromUtf8(caption), context_, this);
        slotControls_ << made.label << made.field << made.upDown;
        return made.field;
    };
    charWidth_ = blockField(CentreCharWidthEdit, CentreCharWidthUpDown, "Ширина симв.");
    charHeight_ = blockField(CentreCharHeightEdit, CentreCharHeightUpDown, "Высота сиволов в %");
    outline_ = blockField(OutlineThicknessEdit, OutlineThicknessStepper, "Толщина обвода");
    fieldsGrid->addWidget(makeLabel(QStringLiteral("Label34"), QStringLiteral("Интервалы"), this),
                          fieldRow++, 0);
    letterSpacing_ =
        blockField(CentreLetterSpacingEdit, CentreLetterSpacingStepper, "Между символами");
    lineSpacing_ = blockField(CentreLineSpacingEdit, CentreLineSpacingStepper, "Между строками");
    width_ = slotField(PictureWidthEdit, PictureWidthUpDown, "Ширина в %");
    height_ = slotField(PictureHeightEdit, PictureHeightUpDown, "Высота в %");
    QLabel* offsetsLabel =
        makeLabel(QStringLiteral("Label33"), QStringLiteral("Смещение рисунка"), this);
    slotGrid->addWidget(offsetsLabel, slotRow++, 0, 1, 3);
    offsetX_ = slotField(PictureOffsetXEdit, PictureOffsetXStepper, "По X");
    offsetY_ = slotField(PictureOffsetYEdit, PictureOffsetYStepper, "По Y");

    // The picture slot.
    shown_ = makeCheckBox(PictureShownCheckBox, QStringLiteral("Рисунок 1 в центре"), context_,
                          this, [this] { shownClicked(); });
    picture_ = new ImageView(QStringLiteral("Image4"), QSize(97, 97), true, this);
    open_ = new QPushButton(QStringLiteral("Открыть"), this);
    open_->setObjectName(QStringLiteral("SpeedButton16"));
    colour_ = makeColourSwatch(PictureColourPanel, QStringLiteral("Выбрать цвет"), context_, this);
    auto* brightnessLabel = makeLabel(QStringLiteral("Label27"), QStringLiteral("Яркость"), this);
    brightness_ = new QSlider(Qt::Horizontal, this);
    brightness_->setObjectName(QLatin1String(binding(BrightnessTrackBar).objectName));
    brightness_->setRange(binding(BrightnessTrackBar).low, binding(BrightnessTrackBar).high);
    brightness_->setValue(s.controls.brightness);
    autoSize_ = makeCheckBox(PictureAutoSizeCheckBox, QStringLiteral("Авторазмер"), context_, this);
    slotUpDown_ = new UpDown(QLatin1String(binding(PictureSelectorUpDown).objectName), this);
    slotUpDown_->setToolTip(QStringLiteral("Переключение рисунков"));
    slotUpDown_->setRange(binding(PictureSelectorUpDown).low, binding(PictureSelectorUpDown).high);
    // A provisional position: startUp replaces it with the one read from the state.
    slotUpDown_->setPosition(kCentrePicCount);
    // The check box and the slot selector are left out of this list on purpose: they have to stay
    // visible while a slot is hidden, or the user could neither tick it again nor step to another
    // one.
    slotControls_ << picture_ << open_ << colour_ << brightnessLabel << brightness_ << autoSize_
                  << offsetsLabel;
    // A slot's controls keep their places while it is not shown, so the selector
    // stays under the pointer from one slot to the next.
    keepPlaceWhenHidden(slotControls_);
    // The slot selector stands tall beside the picture, easy to find and to hit.
    slotUpDown_->setFixedSize(33, 97);
    for (QToolButton* arrow : {slotUpDown_->upArrow(), slotUpDown_->downArrow()})
        arrow->setFixedWidth(33);

    auto* slotBox = new QGridLayout;
    slotBox->addWidget(shown_, 0, 0, 1, 3);
    // The picture and the selector span rows 1 to 3, beside the button, the swatch and the size
    // check box, which take one row each.
    slotBox->addWidget(picture_, 1, 0, 3, 1);
    slotBox->addWidget(slotUpDown_, 1, 1, 3, 1);
    slotBox->addWidget(open_, 1, 2);
    slotBox->addWidget(colour_, 2, 2);
    slotBox->addWidget(autoSize_, 3, 2);
    slotBox->addWidget(brightnessLabel, 4, 0);
    slotBox->addWidget(brightness_, 4, 1, 1, 2);
    auto* pictures = new QVBoxLayout;
    pictures->addLayout(slotBox);
    pictures->addLayout(slotGrid);
    pictures->addStretch(1);

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(fontControls_);
    textColumn->addWidget(new QLabel(QStringLiteral("Строки в центре печати"), this));
    textColumn->addWidget(editor_, 1);
    textColumn->addLayout(fieldsGrid);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(textColumn, 1);
    layout->addLayout(pictures);

    connect(editor_, &RichTextEditor::edited, this, &CentrePage::centreTextChanged);
    connect(editor_, &QTextEdit::cursorPositionChanged, fontControls_,
            &FontControls::showSelection);
    // A selection can change while the cursor position stays the same, for instance when it is
    // cleared in place, so both signals refresh the font controls.
    connect(editor_, &QTextEdit::selectionChanged, fontControls_, &FontControls::showSelection);
    connect(fontControls_, &FontControls::mmPerPointChanged, this, [this] { context_.showr(); });
    connect(open_, &QPushButton::clicked, this, &CentrePage::openPicture);
    connect(slotUpDown_, &UpDown::stepped, this, &CentrePage::slotSwitched);
    // No handler: the position only sets the threshold of the next picture opened.
    connect(brightness_, &QSlider::valueChanged, this,
            [&s](int position) { s.controls.brightness = position; });
}

// Writes the fields one at a time, each text worked out from the state just before it is set, so a
// value that an earlier field's handler has stored is already taken into account.
void CentrePage::startUp() {
    const SealState& s = context_.state;
    const auto show = [&s](QLineEdit* field, ControlId id) {
        field->setText(controlText(binding(id), s));
    };
    show(letterSpacing_, CentreLetterSpacingEdit);
    show(lineSpacing_, CentreLineSpacingEdit);
    slotUpDown_->setPosition(controlPosition(binding(PictureSelectorUpDown), s));
    show(outline_, OutlineThicknessEdit);
    showSlot();
    show(charWidth_, CentreCharWidthEdit);
    show(charHeight_, CentreCharHeightEdit);
    fontControls_->startUp();
    editor_->applyStartUpFont();
    // Comes after applyStartUpFont so that the font controls show the format the editor has just
    // been given.
    fontControls_->showSelection();
}

// Expects selectedPicture to name the new slot already. Setting a check box here can run its
// handler, which writes the value back; with the index in place that puts a slot's own value into
// the same slot, while with the old index it would overwrite the slot being left.
void CentrePage::showSlot() {
    SealState& s = context_.state;
    // Clamped again because a parameter file read since construction may have replaced the index,
    // and p indexes the slot arrays below.
    s.selectedPicture = std::clamp(s.selectedPicture, 1, kCentrePicCount);
    const int p = s.selectedPicture;
    // Each step reads the slot afresh: a control's handler may store into it.
    picture_->setImage(s.centrePicBitmap[p]);
    // The handler runs when the tick changes, not at each call: going from a shown slot to a
    // hidden one calls shownClicked, which hides the controls and calls showr, while going between
    // two shown slots leaves their visibility alone.
    shown_->setChecked(s.centrePicShown[p]);
    shown_->setText(QStringLiteral("Рисунок ") + QString::number(p) + QStringLiteral(" в центре"));
    colour_->setColour(s.centrePicColour[p]);
    autoSize_->setChecked(s.centrePicAutoSize[p]);
    width_->setText(controlText(binding(PictureWidthEdit), s));
    height_->setText(controlText(binding(PictureHeightEdit), s));
    offsetX_->setText(controlText(binding(PictureOffsetXEdit), s));
    offsetY_->setText(controlText(binding(PictureOffsetYEdit), s));
}

// A plain copy: unlike centreTextChanged it neither converts quotes nor calls showr.
void CentrePage::takeTextFromEditor() {
    context_.state.controls.centreText = editor_->richText();
}

void CentrePage::centreTextChanged() {
    SealState& s = context_.state;
    // The conversion changes the editor itself and has to come before richText is read, so that
    // the stored text and the visible text hold the same quotes.
    if (s.controls.angleQuotes) editor_->convertAngleQuotes();
    s.controls.centreText = editor_->richText();
    context_.showr();
}

void CentrePage::setEditorMenu(EditorPopupMenu* menu) {
    editor_->setPopupMenu(menu);
}

void CentrePage::slotSwitched() {
    // The index is stored first because showSlot takes the slot from the state, not from the
    // selector.
    setFromPosition(binding(PictureSelectorUpDown), context_.state, slotUpDown_->position());
    showSlot();
}

// Runs as the check box's own handler, after makeCheckBox has stored the tick, so the state
// already holds the new flag when showr is called.
void CentrePage::shownClicked() {
    const bool t = shown_->isChecked();
    for (QWidget* w : slotControls_) w->setVisible(t);
    context_.showr();
}

void CentrePage::openPicture() {
    // A brighter setting gives a lower threshold: position 0 gives 255, 55 gives 200 and 254 gives
    // 1. The upper clamp of 254 keeps the threshold from reaching 0.
    const auto threshold = static_cast<uint8_t>(255 - std::clamp(brightness_->value(), 0, 254));
    const auto mask = askForMask(context_.dialogs, threshold);
    // Without a mask the slot keeps its picture and its colours, and no redraw is asked for.
    if (!mask) return;
    SealState& s = context_.state;
    // The index is read after askForMask has returned, so the picture goes into the slot selected
    // at that moment.
    const int p = s.selectedPicture;
    s.centrePicColourAtLoad[p] = s.centrePicColour[p];
    s.centrePicBitmap[p] = *mask;
    picture_->setImage(s.centrePicBitmap[p]);
    context_.showr();
}

} // namespace morvi
