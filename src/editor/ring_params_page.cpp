/*
 * Builds the controls for one text ring and for the options shared by the rings, and keeps them in
 * step with the state held by the EditorContext. The constructor creates and connects the
 * controls, startUp then fills them from the state, and changel refills the per-ring ones whenever
 * another ring is chosen. The page's own handlers write to the record at selectedRing as it stands
 * when they run, so that number must be valid and up to date before a control is used. Handlers
 * that alter the seal call showr to arm the redraw, while switching rings just changes what is
 * shown.
 */
#include "editor/ring_params_page.h"

#include "editor/bound_controls.h"
#include "editor/colour_swatch.h"
#include "editor/editor_context.h"
#include "editor/image_view.h"
#include "editor/layout_helpers.h"
#include "editor/numeric_field.h"
#include "editor/picture_dialog.h"
#include "editor/up_down.h"
#include "platform/cp1251.h"
#include "platform/glyph_painter.h"
#include "platform/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace morvi {

namespace {

using enum ControlId;

constexpr uint8_t kPatternThreshold = 128;

// An up-down with its own handler: the row gives its name and range.
UpDown* makeSelector(ControlId id, QWidget* parent) {
    const ControlBinding& row = binding(id);
    auto* upDown = new UpDown(QLatin1String(row.objectName), parent);
    upDown->setRange(row.low, row.high);
    return upDown;
}

} // namespace

// The controls are given Qt parents, which delete them; the member pointers do not own anything.
// Grid rows are handed out by counters as the controls are made, so the order of the statements
// here is the order on the page.
RingParamsPage::RingParamsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("RingParamsPage"));
    SealState& s = context_.state;

    ringGroup_ = new QGroupBox(QStringLiteral("Строка 1"), this);
    ringGroup_->setObjectName(QStringLiteral("GroupBox3"));
    auto* underline = new QGroupBox(QStringLiteral(" Линия подчёркивания "), ringGroup_);
    underline->setObjectName(QStringLiteral("GroupBox4"));
    auto* ringGrid = new QGridLayout(ringGroup_);
    auto* underlineGrid = new QGridLayout(underline);

    // The numeric fields of the record, each bound to its field of the shown
    // ring: their rows in the table of control bindings say how each is read,
    // corrected and stored.
    int ringRow = 0, underlineRow = 0;
    // Captures the row counter by reference and advances it, so a field added between two others
    // moves the later ones down without further changes.
    const auto ringField = [&](ControlId field, ControlId upDown, const char* caption) {
        return addFieldRow(*ringGrid, ringRow++, field, upDown, QString::fromUtf8(caption),
                           context_, ringGroup_);
    };
    const auto underlineField = [&](ControlId field, ControlId upDown, const char* caption) {
        return addFieldRow(*underlineGrid, underlineRow++, field, upDown,
                           QString::fromUtf8(caption), context_, underline);
    };
    marginTop_ = ringField(RingMarginTopEdit, RingMarginTopStepper, "Отступ сверху").field;
    marginBottom_ = ringField(RingMarginBottomEdit, RingMarginBottomStepper, "Отступ снизу").field;
    offset_ = ringField(RingOffsetEdit, RingOffsetUpDown, "Смещение в %").field;
    charWidth_ = ringField(RingCharWidthEdit, RingCharWidthUpDown, "Ширина симв.").field;
    charHeight_ = ringField(RingCharHeightEdit, RingCharHeightUpDown, "Выс. символов в %").field;
    thickness_ =
        underlineField(RingUnderlineThicknessEdit, RingUnderlineThicknessStepper, "Толщина").field;
    // Label and up-down are kept besides the field, because showPictureControls hides and shows
    // the three together.
    const FieldRow pictureCount = underlineField(
        RingUnderlinePictureCountEdit, RingUnderlinePictureCountUpDown, "Кол-во рисунков");
    pictureCountLabel_ = pictureCount.label;
    pictureCount_ = pictureCount.field;
    pictureCountUpDown_ = pictureCount.upDown;

    inverse_ = makeCheckBox(RingInverseCheckBox, QStringLiteral("Инверсия"), context_, ringGroup_);
    ringGrid->addWidget(inverse_, ringRow++, 0, 1, 3);
    placement_ = new QComboBox(ringGroup_);
    placement_->setObjectName(QLatin1String(binding(RingPlacementComboBox).objectName));
    // The user may type into the box, but NoInsert keeps typed text out of the list.
    // placementChanged matches what was typed against the items.
    placement_->setEditable(true);
    placement_->setInsertPolicy(QComboBox::NoInsert);
    // Items are added in the order of their values because the index serves as the stored
    // placement: changel selects by it and placementChanged stores it. A sorted or reordered list
    // would change the meaning of saved records.
    for (int32_t item = kPlaceBottom; item <= kPlaceMiddle; ++item)
        placement_->addItem(placementText(item));
    placement_->setCurrentIndex(0);
    ringGrid->addWidget(makeLabel("Label20", QStringLiteral("Расположение строки"), ringGroup_),
                        ringRow, 0);
    ringGrid->addWidget(placement_, ringRow++, 1, 1, 2);

    // The star: its glyph in the face of its font, as the renderer draws it.
    star_ = makeField(RingStarEdit, ringGroup_);
    star_->setReadOnly(true);
    starUpDown_ = makeSelector(RingStarUpDown, ringGroup_);
    // Set before the handlers are connected at the end of the constructor, so starChosen does not
    // write this position into a record.
    starUpDown_->setPosition(1);
    ringGrid->addWidget(
        makeLabel("LabeledEdit8Label", QStringLiteral("Вид \"Звёзды\""), ringGroup_), ringRow, 0);
    ringGrid->addWidget(star_, ringRow, 1);
    ringGrid->addWidget(starUpDown_, ringRow++, 2);

    // The underline band.
    fromPictures_ = makeCheckBox(RingUnderlineFromPicturesCheckBox, QStringLiteral("Из рисунков"),
                                 context_, underline, [this] { pictureUnderlineClicked(); });
    underlineColour_ =
        makeColourSwatch(RingUnderlineColourPanel, QStringLiteral("Выбрать"), context_, underline);
    patternLabel_ = makeLabel("Label19", QStringLiteral("Вид линии"), underline);
    pattern_ = new ImageView(QStringLiteral("Image1"), QSize(81, 31), true, underline);
    openPattern_ = new QPushButton(QStringLiteral("Открыть"), underline);
    openPattern_->setObjectName(QStringLiteral("SpeedButton14"));
    perSide_ = makeCheckBox(RingUnderlinePerSideCheckBox, QStringLiteral("На каждую сторону"),
                            context_, underline);
    even_ = makeCheckBox(RingUnderlineEvenCheckBox, QStringLiteral("Равномерность"), context_,
                         underline);
    underlineGrid->addWidget(fromPictures_, underlineRow++, 0, 1, 3);
    underlineGrid->addWidget(makeLabel("Label18", QStringLiteral("Цвет"), underline), underlineRow,
                             0);
    underlineGrid->addWidget(underlineColour_, underlineRow++, 1, 1, 2);
    underlineGrid->addWidget(patternLabel_, underlineRow, 0);
    underlineGrid->addWidget(pattern_, underlineRow, 1);
    underlineGrid->addWidget(openPattern_, underlineRow++, 2);
    underlineGrid->addWidget(perSide_, underlineRow++, 0, 1, 3);
    underlineGrid->addWidget(even_, underlineRow++, 0, 1, 3);
    // The underline's picture controls keep their places while hidden.
    keepPlaceWhenHidden({pictureCountLabel_, pictureCount_, pictureCountUpDown_, patternLabel_,
                         pattern_, openPattern_, perSide_, even_});
    // These two need hiding by hand: sidesOutline_ starts as false, and showPictureControls leaves
    // them untouched while it is.
    perSide_->hide();
    even_->hide();
    // Added last, when ringRow has reached the number of rows used, so that the underline group
    // stands beside the full height of the ring's own rows.
    ringGrid->addWidget(underline, 0, 3, ringRow, 1);

    // Switching rings; position 50 is ring 1.
    ringUpDown_ = makeSelector(RingSelectorUpDown, this);
    ringUpDown_->setToolTip(QStringLiteral("Переключение строк"));
    ringUpDown_->setPosition(kRingCount);

    // The options for all rings.
    minimalMargin_ =
        makeCheckBox(MinimalMarginCheckBox, QStringLiteral("Минимальный отступ"), context_, this);
    autoDistribute_ = makeCheckBox(AutoDistributeCheckBox, QStringLiteral("Автораспределение"),
                                   context_, this, [this] { autoDistributeClicked(); });
    spacingLabel_ = makeLabel("Label15", QStringLiteral("Интервал между символами"), this);
    spacing_ = makeField(RingLetterSpacingEdit, this);
    spacingStepper_ = makeUpDown(RingLetterSpacingStepper, *spacing_, context_, this);
    bindField(*spacing_, RingLetterSpacingEdit, context_);
    keepPlaceWhenHidden({spacingLabel_, spacing_, spacingStepper_});
    // The same rule as in autoDistributeClicked, applied to the state at construction: the spacing
    // controls show while automatic distribution is off. The casts give the braced list a single
    // element type, without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(spacingLabel_), static_cast<QWidget*>(spacing_),
                       static_cast<QWidget*>(spacingStepper_)})
        w->setVisible(!s.autoDistribute);
    splitBySides_ =
        makeCheckBox(SplitBySidesCheckBox, QStringLiteral("Разбиение по сторонам"), context_, this);
    // Ticking or unticking runs the three editors' change handlers.
    angleQuotes_ = makeCheckBox(AngleQuotesCheckBox, QStringLiteral("Угловые кавычки"), context_,
                                this, [this] { emit angleQuotesClicked(); });
    // Hidden and without a handler: its state only travels with the design.
    cornerStars_ = makeCheckBox(CornerStarsCheckBox,
                                QStringLiteral("\"Звёзды\" в углах (не работает)"), context_, this);
    cornerStars_->hide();

    auto* options = new QGridLayout;
    options->addWidget(minimalMargin_, 0, 0, 1, 3);
    options->addWidget(autoDistribute_, 1, 0, 1, 3);
    options->addWidget(spacingLabel_, 2, 0);
    options->addWidget(spacing_, 2, 1);
    options->addWidget(spacingStepper_, 2, 2);
    options->addWidget(splitBySides_, 3, 0, 1, 3);
    options->addWidget(angleQuotes_, 4, 0, 1, 3);
    auto* top = new QHBoxLayout;
    // The stretch of 1 gives spare width to the group, and the ring selector keeps its own width
    // beside it.
    top->addWidget(ringGroup_, 1);
    top->addWidget(ringUpDown_, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    // Takes up the spare height, so the controls stay together at the top when the window grows.
    layout->addStretch(1);

    // Comes after the controls are built, since it sets the visibility of the picture controls
    // made at several places above. It brings them in line with the box's first state without
    // arming a redraw.
    showPictureControls();
    // Connected last, so that choosing the first item during construction did not store a
    // placement. The signal covers both picking an item and typing in the box.
    connect(placement_, &QComboBox::currentTextChanged, this, &RingParamsPage::placementChanged);
    connect(starUpDown_, &UpDown::stepped, this, &RingParamsPage::starChosen);
    connect(ringUpDown_, &UpDown::stepped, this, &RingParamsPage::ringSwitched);
    connect(openPattern_, &QPushButton::clicked, this, &RingParamsPage::openUnderlinePattern);
}

void RingParamsPage::startUp() {
    const SealState& s = context_.state;
    // The binding row turns selectedRing into a position, the reverse of what ringSwitched does
    // through setFromPosition.
    ringUpDown_->setPosition(controlPosition(binding(RingSelectorUpDown), s));
    // Fills the per-ring controls; the lines after it deal with the options that do not depend on
    // the ring.
    changel();
    spacing_->setText(controlText(binding(RingLetterSpacingEdit), s));
    minimalMargin_->setChecked(s.minimalMargin);
    autoDistribute_->setChecked(s.autoDistribute);
    splitBySides_->setChecked(s.splitBySides);
    angleQuotes_->setChecked(s.controls.angleQuotes);
}

void RingParamsPage::changel() {
    SealState& s = context_.state;
    // Rings are numbered from 1, and the number indexes both textRings and underlinePictures. A
    // stored 0 becomes 1 and a number above kRingCount becomes kRingCount, and the corrected value
    // is written back for the handlers that use it later.
    s.selectedRing = static_cast<uint8_t>(std::clamp<int>(s.selectedRing, 1, kRingCount));
    const uint8_t n = s.selectedRing;
    // Each step reads the record afresh: a control's handler may store into it.
    const auto ring = [&s, n]() -> const TTextRing& { return s.textRings[n]; };
    ringGroup_->setTitle(QStringLiteral("Строка ") + QString::number(n));
    perSide_->setChecked(ring().underline.perSide);
    even_->setChecked(ring().underline.even);
    // The whole-number fields show the stored value itself, so that a value
    // outside the up-down's range is neither clamped nor stored back clamped.
    const auto show = [&s](QLineEdit* field, ControlId id) {
        field->setText(controlText(binding(id), s));
    };
    show(pictureCount_, RingUnderlinePictureCountEdit);
    show(thickness_, RingUnderlineThicknessEdit);
    show(charWidth_, RingCharWidthEdit);
    show(charHeight_, RingCharHeightEdit);
    {
        // A combo box chosen from code runs no handler.
        const QSignalBlocker quiet(placement_);
        // Without the blocker the changed text would run placementChanged, which would store a
        // placement and arm the redraw although the user had changed nothing.
        placement_->setCurrentIndex(ring().placement);
    }
    show(marginTop_, RingMarginTopEdit);
    show(marginBottom_, RingMarginBottomEdit);
    fromPictures_->setChecked(ring().underlineFromPictures);
    inverse_->setChecked(ring().inverse);
    show(offset_, RingOffsetEdit);
    underlineColour_->setColour(ring().underlineColour);
    starUpDown_->setPosition(ring().starKind);
    // The picture lies outside the ring's record, in an array of the state under the same ring
    // number, so it has to be shown separately.
    pattern_->setImage(s.underlinePictures[n]);
    showStar();
}

void RingParamsPage::showSideOptions(bool sides) {
    // Remembered because the box may be ticked later: with sides and an unticked box the options
    // stay hidden now, and showPictureControls brings them up on the tick.
    sidesOutline_ = sides;
    const bool shown = sides && fromPictures_->isChecked();
    perSide_->setVisible(shown);
    even_->setVisible(shown);
}

void RingParamsPage::ringSwitched() {
    // The new number has to be in the state before changel runs, as changel takes the ring to show
    // from there.
    setFromPosition(binding(RingSelectorUpDown), context_.state, ringUpDown_->position());
    changel();
}

void RingParamsPage::starChosen() {
    // Stored first, because showStar reads the kind from the record and not from the up-down.
    context_.state.textRings[context_.state.selectedRing].starKind =
        static_cast<uint8_t>(starUpDown_->position());
    showStar();
    context_.showr();
}

void RingParamsPage::showStar() {
    const SealState& s = context_.state;
    // Keeps the index inside the two star tables. A kind of 0 is drawn as star 1, yet the record
    // keeps its 0, as the limit applies to this local copy.
    const int kind = std::clamp<int>(s.textRings[s.selectedRing].starKind, 1, kStarCount);
    const QByteArray face(starFontName[kind]);
    const uint8_t character = starChar[kind];
    // The symbol faces are not installed here: their stars come as the Unicode
    // characters the renderer draws in their place.
    QString text = fromCp1251(QByteArray(1, static_cast<char>(character)));
    // Text and family are a pair: a symbol font draws its own shape for a character code, so a
    // substitute has to replace both. Without a substitute the code is read as CP1251 and shown in
    // the face from the table.
    QString family = fromCp1251(face);
    if (const ResolvedGlyph* substitute = starGlyphSubstitute(face, character)) {
        text = substitute->text;
        family = substitute->family;
    }
    // Starts from the field's present font, so that other properties such as weight are kept. A
    // size in pixels gives the star the same height whatever the font's point scaling.
    QFont font = star_->font();
    font.setFamily(family);
    font.setPixelSize(16);
    star_->setFont(font);
    star_->setText(text);
}

void RingParamsPage::pictureUnderlineClicked() {
    // The visibility step is a method of its own so that the constructor can use it without arming
    // a redraw.
    showPictureControls();
    context_.showr();
}

void RingParamsPage::showPictureControls() {
    // Read from the box and not from the record, so the result does not depend on whether the tick
    // has been stored yet.
    const bool t = fromPictures_->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(pictureCountLabel_), static_cast<QWidget*>(pictureCount_),
          static_cast<QWidget*>(pictureCountUpDown_), static_cast<QWidget*>(patternLabel_),
          static_cast<QWidget*>(openPattern_), static_cast<QWidget*>(pattern_)})
        w->setVisible(t);
    // On an ellipse or a circle the per-side options stay hidden.
    if (sidesOutline_) {
        perSide_->setVisible(t);
        even_->setVisible(t);
    }
}

// Hides or shows the spacing label, field and stepper together. Their places in the grid are kept,
// so the options below do not jump.
void RingParamsPage::autoDistributeClicked() {
    const bool on = autoDistribute_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(spacingLabel_), static_cast<QWidget*>(spacing_),
                       static_cast<QWidget*>(spacingStepper_)})
        w->setVisible(!on);
    context_.showr();
}

void RingParamsPage::placementChanged() {
    // A typed text that names no item stores "Снизу".
    const int item = placement_->findText(placement_->currentText(), Qt::MatchFixedString);
    context_.state.textRings[context_.state.selectedRing].placement = std::max(item, 0);
    context_.showr();
}

void RingParamsPage::openUnderlinePattern() {
    const auto mask = askForMask(context_.dialogs, kPatternThreshold);
    // With no mask returned, the ring's earlier picture stays and no redraw is armed.
    if (!mask) return;
    SealState& s = context_.state;
    // The mask is stored under the ring shown, and the view is then filled from the state, just as
    // changel does it when the ring is shown again.
    s.underlinePictures[s.selectedRing] = *mask;
    pattern_->setImage(s.underlinePictures[s.selectedRing]);
    context_.showr();
}

} // namespace morvi
