/*
 * Shows the character format of an editor's selection in a row of controls and writes the user's
 * changes back to it. Handlers build a format holding only the attribute concerned and pass it to
 * apply, which formats the selection and then reads it back through showSelection.
 * syncingControls, shared through the editor context, is raised while the controls fill, so that
 * the face and size signals set off by filling are not taken for the user's input. Until setEditor
 * gives an editor nothing is formatted, but the size in millimetres is still worked out from the
 * size box and the design's factor.
 */
#include "editor/font_controls.h"

#include "editor/editor_context.h"
#include "editor/font_lists.h"
#include "editor/numeric_field.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "model/seal_state.h"
#include "output/dialogs.h"
#include "platform/number_text.h"
#include "platform/rich_text_document.h"
#include "platform/rtf_limits.h"

#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QToolButton>

namespace morvi {

using enum ControlId;

// The entries fill FontControlNames by position, so their order must follow its fields; the font
// button and the charset list are given by plain object names, the others by ControlId.
const FontControlNames kRingFontControlNames{
    RingFontNameBox, RingFontSizeBox, RingFontSizeUpDown, RingBoldButton,        RingItalicButton,
    "SpeedButton1",  "ComboBox3",     RingMmPerPointEdit, RingMmPerPointStepper, RingSizeMmEdit};
const FontControlNames kCentreFontControlNames{
    CentreFontNameBox,       CentreFontSizeBox, CentreFontSizeUpDown, CentreBoldButton,
    CentreItalicButton,      "SpeedButton13",   "ComboBox4",          CentreMmPerPointEdit,
    CentreMmPerPointStepper, CentreSizeMmEdit};

namespace {

// Sets a flag for the life of the scope, cleared also when a step throws.
class FlagScope {
  public:
    // The flag ends false, not at its earlier value, so two scopes on one flag must not nest.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

QString nameOf(ControlId id) {
    return QLatin1String(binding(id).objectName);
}

QToolButton* toggle(ControlId id, const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(nameOf(id));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// The attributes of `to` that differ from `from`, as a format to merge.
QTextCharFormat changedAttributes(const CharFormat& from, const CharFormat& to) {
    // The full target format supplies the values, and the comparisons below pick which to copy.
    // Going from 10 pt regular to 12 pt bold gives a format with only the point size and the
    // weight, so merging it leaves the faces and colours of a mixed selection as they are.
    const QTextCharFormat all = toTextCharFormat(to);
    QTextCharFormat changed;
    const auto take = [&](std::initializer_list<int> properties) {
        for (int property : properties)
            if (all.hasProperty(property)) changed.setProperty(property, all.property(property));
    };
    if (to.faceName != from.faceName) take({QTextFormat::FontFamilies});
    if (to.sizePt != from.sizePt) take({QTextFormat::FontPointSize});
    if (to.bold != from.bold) take({QTextFormat::FontWeight});
    if (to.italic != from.italic) take({QTextFormat::FontItalic});
    if (to.underline != from.underline)
        take({QTextFormat::FontUnderline, QTextFormat::TextUnderlineStyle});
    if (to.strikeOut != from.strikeOut) take({QTextFormat::FontStrikeOut});
    // The colour is kept as a brush and as a property of its own, so both must change together.
    if (to.colour != from.colour) take({QTextFormat::ForegroundBrush, kInkColourProperty});
    if (to.charset != from.charset) take({kCharsetProperty});
    return changed;
}

} // namespace

FontControls::FontControls(const FontControlNames& names, EditorContext& context, QWidget* parent)
    : QWidget(parent), names_(names), context_(context) {
    faceList_ = new QComboBox(this);
    faceList_->setObjectName(nameOf(names.faceList));
    faceList_->setEditable(true);
    faceList_->setInsertPolicy(QComboBox::NoInsert);
    faceList_->addItems(installedFaceNames());
    faceList_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    faceList_->setCurrentIndex(-1);

    sizeBox_ = new QLineEdit(QStringLiteral("1"), this);
    sizeBox_->setObjectName(nameOf(names.sizeBox));
    sizeUpDown_ = makeUpDown(names.sizeUpDown, *sizeBox_, context_, this);

    bold_ = toggle(names.bold, QStringLiteral("Ж"), QStringLiteral("Жирный шрифт"), this);
    QFont boldFont = bold_->font();
    boldFont.setBold(true);
    bold_->setFont(boldFont);
    italic_ = toggle(names.italic, QStringLiteral("К"), QStringLiteral("Курсив"), this);
    QFont italicFont = italic_->font();
    italicFont.setItalic(true);
    italic_->setFont(italicFont);
    fontDialog_ = new QToolButton(this);
    fontDialog_->setObjectName(QString::fromLatin1(names.fontDialog));
    fontDialog_->setText(QStringLiteral("F"));
    fontDialog_->setToolTip(QStringLiteral("Расширенный выбор шрифта"));
    fontDialog_->setAutoRaise(true);

    charsetList_ = new QComboBox(this);
    charsetList_->setObjectName(QString::fromLatin1(names.charsetList));
    // Filled in the order of charsetName, because charsetChosen uses the item number as an index
    // into charsetCode.
    for (const char* name : charsetName) charsetList_->addItem(QString::fromUtf8(name));
    charsetList_->setCurrentIndex(0);

    // The millimetres per point (at or below 0 becomes 0.1, the text rewritten):
    // then the size display, and the seal's look has changed. Their stepper
    // shows the size once more after its step.
    FollowUps followUps;
    followUps.define(AfterChange::SizeDisplay, [this] {
        showSizeInMm();
        emit mmPerPointChanged();
    });
    followUps.define(AfterChange::SizeDisplayOnly, [this] { showSizeInMm(); });
    factorField_ = makeField(names.mmPerPointField, this);
    factorStepper_ = makeUpDown(names.mmPerPointStepper, *factorField_, context_, this, followUps);
    sizeInMm_ = new QLineEdit(this);
    sizeInMm_->setObjectName(nameOf(names.sizeInMm));
    sizeInMm_->setReadOnly(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Шрифт"), this), 0, 0);
    layout->addWidget(faceList_, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Размер"), this), 0, 1);
    layout->addWidget(sizeBox_, 1, 1);
    layout->addWidget(sizeUpDown_, 1, 2);
    layout->addWidget(bold_, 1, 3);
    layout->addWidget(italic_, 1, 4);
    layout->addWidget(fontDialog_, 1, 5);
    layout->addWidget(new QLabel(QStringLiteral("Кодировка"), this), 0, 6);
    layout->addWidget(charsetList_, 1, 6);
    layout->addWidget(new QLabel(QStringLiteral("мм на пт"), this), 2, 1, 1, 2);
    layout->addWidget(factorField_, 3, 1);
    layout->addWidget(factorStepper_, 3, 2);
    layout->addWidget(new QLabel(QStringLiteral("Размер в мм"), this), 2, 3, 1, 3);
    layout->addWidget(sizeInMm_, 3, 3, 1, 3);
    layout->setColumnStretch(0, 1);

    bindField(*factorField_, names.mmPerPointField, context_, followUps);

    // Connected after the controls got their first values, so the filling above calls none of
    // these handlers. The face and size signals also come when the program changes the text, hence
    // the syncingControls test in their handlers; clicked does not come from setChecked.
    connect(faceList_, &QComboBox::currentTextChanged, this, &FontControls::faceChosen);
    connect(sizeBox_, &QLineEdit::textChanged, this, &FontControls::sizeTyped);
    connect(bold_, &QToolButton::clicked, this, &FontControls::boldClicked);
    connect(italic_, &QToolButton::clicked, this, &FontControls::italicClicked);
    // Only a choice of the user's: showing a selection sets the list by item number.
    connect(charsetList_, &QComboBox::activated, this, &FontControls::charsetChosen);
    connect(fontDialog_, &QToolButton::clicked, this, &FontControls::fontDialogClicked);
}

void FontControls::startUp() {
    // The field shows the factor the design holds; the size starts at that of a default
    // CharFormat.
    factorField_->setText(controlText(binding(names_.mmPerPointField), context_.state));
    sizeUpDown_->setPosition(CharFormat{}.sizePt);
}

void FontControls::showSizeInMm() {
    // The product uses the size as it stands in the box: 10 at 0.5 mm per point shows 5. If the
    // size is no whole number or the factor has no value, the earlier result stays.
    const std::optional<int32_t> size = parseWhole(sizeBox_->text());
    if (!size) return;
    const std::optional<double> factor = realValue(binding(names_.mmPerPointField), context_.state);
    if (factor) sizeInMm_->setText(canonicalNumberText(*size * *factor));
}

void FontControls::setEditor(RichTextEditor* editor) {
    editor_ = editor;
}

void FontControls::showSelection() {
    if (editor_ == nullptr) return;
    // Without the flag, setText and setCurrentText below would call sizeTyped and faceChosen,
    // which would write the shown size or face over a selection of mixed formats.
    FlagScope syncing(context_.editor.syncingControls);
    const CharFormat f = editor_->selectionFormat();
    bold_->setChecked(f.bold);
    italic_->setChecked(f.italic);
    sizeBox_->setText(QString::number(f.sizePt));
    faceList_->setCurrentText(f.faceName);
    charsetList_->setCurrentIndex(charsetItem(f.charset));
}

void FontControls::apply(const QTextCharFormat& modifier) {
    if (editor_ == nullptr) return;
    // Must come before applyFormat, which works on the selection this leaves.
    editor_->extendEmptySelection();
    editor_->applyFormat(modifier);
    // Reading the result back makes the controls show what the text now holds, such as a size cut
    // to the largest allowed.
    showSelection();
}

void FontControls::faceChosen(const QString& text) {
    if (context_.editor.syncingControls) return;
    // Only a face of the list is written; a typed beginning that completes to none
    // writes nothing.
    const int item = faceList_->findText(text, Qt::MatchFixedString);
    if (item < 0) return;
    QTextCharFormat modifier;
    // MatchFixedString ignores case, so the list's own spelling is written: typing "arial" gives
    // "Arial" if that is the item.
    modifier.setFontFamilies(QStringList{faceList_->itemText(item)});
    apply(modifier);
}

// Runs at every change of the text, so typing 12 into an empty box applies 1 and then 12.
void FontControls::sizeTyped(const QString& text) {
    if (context_.editor.syncingControls) return;
    const std::optional<int32_t> size = parseWhole(text);
    if (!size) {
        context_.dialogs.error(wholeConversionError(text));
        return;
    }
    // A size below one point has no glyphs to show, so it is not written; sizes
    // above the largest that a text keeps are written as that largest.
    if (*size >= 1) {
        QTextCharFormat modifier;
        modifier.setFontPointSize(std::min(*size, kRtfMaxSizePt));
        apply(modifier);
    }
    // Also reached for sizes below one, which format nothing: 0 shows 0 mm.
    showSizeInMm();
}

void FontControls::boldClicked(bool down) {
    if (context_.editor.syncingControls) return;
    QTextCharFormat modifier;
    modifier.setFontWeight(down ? QFont::Bold : QFont::Normal);
    apply(modifier);
}

void FontControls::italicClicked(bool down) {
    if (context_.editor.syncingControls) return;
    QTextCharFormat modifier;
    modifier.setFontItalic(down);
    apply(modifier);
}

void FontControls::charsetChosen(int item) {
    if (item < 0 || item >= kCharsetCount) return;
    const int32_t code = charsetCode[static_cast<size_t>(item)];
    if (code < 0) return; // "Other" sets no charset
    QTextCharFormat modifier;
    modifier.setProperty(kCharsetProperty, static_cast<int>(code));
    apply(modifier);
}

void FontControls::fontDialogClicked() {
    if (editor_ == nullptr) return;
    // Extended first, so that the format given to the dialog is that of the text which will be
    // changed.
    editor_->extendEmptySelection();
    const CharFormat shown = editor_->selectionFormat();
    const std::optional<CharFormat> chosen = context_.dialogs.chooseFont(shown);
    if (!chosen) return;
    // Only what the dialog changed: a selection of several formats keeps the
    // attributes that the dialog showed from its first character.
    const QTextCharFormat modifier = changedAttributes(shown, *chosen);
    // A dialog accepted with nothing changed writes nothing to the text.
    if (!modifier.properties().isEmpty()) editor_->applyFormat(modifier);
    showSelection();
    // Needed here because showSelection fills the size box with the flag up, so sizeTyped returns
    // before it reaches its own call of this.
    showSizeInMm();
}

} // namespace morvi
