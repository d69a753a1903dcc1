#include "editor/ring_params_page.h"

#include "editor/colour_swatch.h"
#include "editor/editor_context.h"
#include "editor/image_view.h"
#include "editor/numeric_field.h"
#include "editor/up_down.h"
#include "platform/cp1251.h"
#include "platform/glyph_painter.h"
#include "platform/number_text.h"
#include "platform/picture_loader.h"
#include "render/uncolor.h"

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

const QString kPictureFilter = QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp");
constexpr uint8_t kPatternThreshold = 128;

QLineEdit* makeField(const char* name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00,0000000")));
    return field;
}

QCheckBox* makeCheckBox(const char* name, const QString& caption, bool ticked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(ticked);
    return box;
}

QLabel* makeLabel(const char* name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The fields of a ring's record, by how they are read and where they are kept.
struct RingField {
    const char* name;
    const char* caption;
    const char* upDown;
    bool stepper; // a 0.1 stepper; otherwise an associated up-down in [low, high]
    int low, high;
    bool inUnderline; // in the group of the underline band
    FieldRule rule;
    double (*get)(const TTextRing&);
    void (*set)(TTextRing&, double);
};

constexpr FieldRule kSignedReal{NumberKind::Real, Correction::None, false, false};
constexpr FieldRule kNotNegativeReal{NumberKind::Real, Correction::NegativeToZero, false, false};
constexpr FieldRule kSignedWhole{NumberKind::Whole, Correction::None, false, false};
constexpr FieldRule kAtLeastOne{NumberKind::Whole, Correction::BelowOneToOne, false, false};

int32_t whole(double v) {
    return static_cast<int32_t>(v); // the binding hands over a whole number exactly
}

const RingField kRingFields[] = {
    {"LabeledEdit1", "Отступ сверху", "UpDown11", true, 0, 0, false, kSignedReal,
     [](const TTextRing& r) { return r.marginTop; },
     [](TTextRing& r, double v) { r.marginTop = v; }},
    {"LabeledEdit2", "Отступ снизу", "UpDown12", true, 0, 0, false, kSignedReal,
     [](const TTextRing& r) { return r.marginBottom; },
     [](TTextRing& r, double v) { r.marginBottom = v; }},
    {"LabeledEdit3", "Смещение в %", "UpDown13", false, -100, 100, false, kSignedWhole,
     [](const TTextRing& r) { return double(r.offsetPct); },
     [](TTextRing& r, double v) { r.offsetPct = whole(v); }},
    {"LabeledEdit4", "Ширина симв.", "UpDown18", false, 1, 999, false, kAtLeastOne,
     [](const TTextRing& r) { return double(r.charWidthPct); },
     [](TTextRing& r, double v) { r.charWidthPct = whole(v); }},
    {"LabeledEdit6", "Выс. символов в %", "UpDown19", false, 1, 999, false, kAtLeastOne,
     [](const TTextRing& r) { return double(r.charHeightPct); },
     [](TTextRing& r, double v) { r.charHeightPct = whole(v); }},
    {"LabeledEdit5", "Толщина", "UpDown15", true, 0, 0, true, kNotNegativeReal,
     [](const TTextRing& r) { return r.underline.thickness; },
     [](TTextRing& r, double v) { r.underline.thickness = v; }},
    {"LabeledEdit7", "Кол-во рисунков", "UpDown17", false, 1, 999, true, kAtLeastOne,
     [](const TTextRing& r) { return double(r.underline.pictureCount); },
     [](TTextRing& r, double v) { r.underline.pictureCount = whole(v); }},
};

} // namespace

RingParamsPage::RingParamsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("RingParamsPage"));
    SealState& s = context_.state;
    Dialogs& dialogs = context_.dialogs;
    const auto ring = [&s]() -> TTextRing& { return s.textRings[s.selectedRing]; };
    const auto showr = [this] { context_.showr(); };

    ringGroup_ = new QGroupBox(QStringLiteral("Строка 1"), this);
    ringGroup_->setObjectName(QStringLiteral("GroupBox3"));
    auto* underline = new QGroupBox(QStringLiteral(" Линия подчёркивания "), ringGroup_);
    underline->setObjectName(QStringLiteral("GroupBox4"));
    auto* ringGrid = new QGridLayout(ringGroup_);
    auto* underlineGrid = new QGridLayout(underline);

    // The numeric fields of the record, each bound to its field of the shown ring.
    QLineEdit* fields[std::size(kRingFields)];
    UpDown* upDowns[std::size(kRingFields)];
    int ringRow = 0, underlineRow = 0;
    for (size_t i = 0; i < std::size(kRingFields); ++i) {
        const RingField& f = kRingFields[i];
        const bool inUnderline = f.inUnderline;
        QWidget* box = inUnderline ? static_cast<QWidget*>(underline) : ringGroup_;
        QGridLayout* grid = inUnderline ? underlineGrid : ringGrid;
        int& row = inUnderline ? underlineRow : ringRow;
        fields[i] = makeField(f.name, f.stepper ? QString() : QStringLiteral("1"), box);
        upDowns[i] = new UpDown(QLatin1String(f.upDown), box);
        auto* label = new QLabel(QString::fromUtf8(f.caption), box);
        label->setObjectName(QLatin1String(f.name) + QStringLiteral("Label"));
        grid->addWidget(label, row, 0);
        grid->addWidget(fields[i], row, 1);
        grid->addWidget(upDowns[i], row++, 2);
        if (f.stepper) {
            bindStepper(*upDowns[i], *fields[i], Stepper::NonNegative, s, dialogs);
        } else {
            upDowns[i]->setRange(f.low, f.high);
            upDowns[i]->associate(fields[i]);
        }
        const auto set = f.set;
        const auto get = f.get;
        bindNumericField(
            *fields[i], f.rule, dialogs, [ring, set](double v) { set(ring(), v); },
            [ring, get] { return get(ring()); }, showr);
    }
    marginTop_ = fields[0];
    marginBottom_ = fields[1];
    offset_ = fields[2];
    offsetUpDown_ = upDowns[2];
    charWidth_ = fields[3];
    charWidthUpDown_ = upDowns[3];
    charHeight_ = fields[4];
    charHeightUpDown_ = upDowns[4];
    thickness_ = fields[5];
    pictureCount_ = fields[6];
    pictureCountUpDown_ = upDowns[6];
    pictureCountLabel_ = underline->findChild<QLabel*>(QStringLiteral("LabeledEdit7Label"));
    offset_->setText(QStringLiteral("0"));

    inverse_ = makeCheckBox("CheckBox5", QStringLiteral("Инверсия"), false, ringGroup_);
    ringGrid->addWidget(inverse_, ringRow++, 0, 1, 3);
    placement_ = new QComboBox(ringGroup_);
    placement_->setObjectName(QStringLiteral("ComboBox1"));
    placement_->setEditable(true);
    placement_->setInsertPolicy(QComboBox::NoInsert);
    placement_->addItems(
        {QStringLiteral("Снизу"), QStringLiteral("Сверху"), QStringLiteral("Посередине")});
    placement_->setCurrentIndex(0);
    ringGrid->addWidget(makeLabel("Label20", QStringLiteral("Расположение строки"), ringGroup_),
                        ringRow, 0);
    ringGrid->addWidget(placement_, ringRow++, 1, 1, 2);

    // The star: its glyph in the face of its font, as the renderer draws it.
    star_ = makeField("LabeledEdit8", QString(), ringGroup_);
    star_->setReadOnly(true);
    starUpDown_ = new UpDown(QStringLiteral("UpDown20"), ringGroup_);
    starUpDown_->setRange(1, kStarCount);
    starUpDown_->setPosition(1);
    ringGrid->addWidget(
        makeLabel("LabeledEdit8Label", QStringLiteral("Вид \"Звёзды\""), ringGroup_), ringRow, 0);
    ringGrid->addWidget(star_, ringRow, 1);
    ringGrid->addWidget(starUpDown_, ringRow++, 2);

    // The underline band.
    fromPictures_ = makeCheckBox("CheckBox6", QStringLiteral("Из рисунков"), true, underline);
    underlineColour_ =
        new ColourSwatch(QStringLiteral("Panel4"), QStringLiteral("Выбрать"), underline);
    patternLabel_ = makeLabel("Label19", QStringLiteral("Вид линии"), underline);
    pattern_ = new ImageView(QStringLiteral("Image1"), QSize(81, 31), true, underline);
    openPattern_ = new QPushButton(QStringLiteral("Открыть"), underline);
    openPattern_->setObjectName(QStringLiteral("SpeedButton14"));
    perSide_ = makeCheckBox("CheckBox8", QStringLiteral("На каждую сторону"), false, underline);
    even_ = makeCheckBox("CheckBox9", QStringLiteral("Равномерность"), true, underline);
    underlineGrid->addWidget(fromPictures_, underlineRow++, 0, 1, 3);
    underlineGrid->addWidget(makeLabel("Label18", QStringLiteral("Цвет"), underline), underlineRow,
                             0);
    underlineGrid->addWidget(underlineColour_, underlineRow++, 1, 1, 2);
    underlineGrid->addWidget(patternLabel_, underlineRow, 0);
    underlineGrid->addWidget(pattern_, underlineRow, 1);
    underlineGrid->addWidget(openPattern_, underlineRow++, 2);
    underlineGrid->addWidget(perSide_, underlineRow++, 0, 1, 3);
    underlineGrid->addWidget(even_, underlineRow++, 0, 1, 3);
    for (QCheckBox* box : {perSide_, even_}) {
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        box->hide();
    }
    ringGrid->addWidget(underline, 0, 3, ringRow, 1);

    // Switching rings; position 50 is ring 1.
    ringUpDown_ = new UpDown(QStringLiteral("UpDown21"), this);
    ringUpDown_->setToolTip(QStringLiteral("Переключение строк"));
    ringUpDown_->setRange(1, kRingCount);
    ringUpDown_->setPosition(kRingCount);

    // The options for all rings.
    minimalMargin_ = makeCheckBox("CheckBox3", QStringLiteral("Минимальный отступ"), false, this);
    autoDistribute_ = makeCheckBox("CheckBox4", QStringLiteral("Автораспределение"), true, this);
    spacingLabel_ = makeLabel("Label15", QStringLiteral("Интервал между символами"), this);
    spacing_ = makeField("Edit10", QString(), this);
    spacingStepper_ = new UpDown(QStringLiteral("UpDown10"), this);
    for (QWidget* w : {static_cast<QWidget*>(spacingLabel_), static_cast<QWidget*>(spacing_),
                       static_cast<QWidget*>(spacingStepper_)})
        w->hide();
    splitBySides_ =
        makeCheckBox("CheckBox10", QStringLiteral("Разбиение по сторонам"), false, this);
    angleQuotes_ = makeCheckBox("CheckBox14", QStringLiteral("Угловые кавычки"), false, this);
    cornerStars_ =
        makeCheckBox("CheckBox11", QStringLiteral("\"Звёзды\" в углах (не работает)"), false, this);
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
    top->addWidget(ringGroup_, 1);
    top->addWidget(ringUpDown_, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addStretch(1);

    // Handlers of the record's other controls.
    connect(inverse_, &QCheckBox::toggled, this, [ring, showr](bool on) {
        ring().inverse = on;
        showr();
    });
    connect(perSide_, &QCheckBox::toggled, this, [ring, showr](bool on) {
        ring().underline.perSide = on;
        showr();
    });
    connect(even_, &QCheckBox::toggled, this, [ring, showr](bool on) {
        ring().underline.even = on;
        showr();
    });
    connect(fromPictures_, &QCheckBox::toggled, this, &RingParamsPage::pictureUnderlineClicked);
    connect(placement_, &QComboBox::currentTextChanged, this, &RingParamsPage::placementChanged);
    connect(starUpDown_, &UpDown::stepped, this, &RingParamsPage::starChosen);
    connect(ringUpDown_, &UpDown::stepped, this, &RingParamsPage::ringSwitched);
    connect(underlineColour_, &ColourSwatch::clicked, this, &RingParamsPage::chooseUnderlineColour);
    connect(openPattern_, &QPushButton::clicked, this, &RingParamsPage::openUnderlinePattern);

    // Handlers of the options for all rings.
    connect(minimalMargin_, &QCheckBox::toggled, this, [&s, showr](bool on) {
        s.minimalMargin = on;
        showr();
    });
    connect(autoDistribute_, &QCheckBox::toggled, this, &RingParamsPage::autoDistributeClicked);
    bindNumericField(
        *spacing_, kNotNegativeReal, dialogs, [&s](double v) { s.ringLetterSpacing = v; },
        [&s] { return s.ringLetterSpacing; }, showr);
    bindStepper(*spacingStepper_, *spacing_, Stepper::NonNegative, s, dialogs);
    connect(splitBySides_, &QCheckBox::toggled, this, [&s, showr](bool on) {
        s.splitBySides = on;
        showr();
    });
    connect(angleQuotes_, &QCheckBox::toggled, this, [this, &s](bool on) {
        s.controls.angleQuotes = on;
        emit angleQuotesClicked();
    });
    // No handler of its own: its state only travels with the design.
    connect(cornerStars_, &QCheckBox::toggled, this,
            [&s](bool on) { s.controls.cornerStars = on; });
}

void RingParamsPage::startUp() {
    SealState& s = context_.state;
    s.selectedRing = 1;
    ringUpDown_->setPosition(kRingCount);
    changel();
    spacing_->setText(canonicalNumberText(s.ringLetterSpacing));
    minimalMargin_->setChecked(s.minimalMargin);
    autoDistribute_->setChecked(s.autoDistribute);
    splitBySides_->setChecked(s.splitBySides);
    angleQuotes_->setChecked(s.controls.angleQuotes);
}

void RingParamsPage::changel() {
    SealState& s = context_.state;
    s.selectedRing = static_cast<uint8_t>(std::clamp<int>(s.selectedRing, 1, kRingCount));
    const uint8_t n = s.selectedRing;
    // Each step reads the record afresh: a control's handler may store into it.
    const auto ring = [&s, n]() -> const TTextRing& { return s.textRings[n]; };
    ringGroup_->setTitle(QStringLiteral("Строка ") + QString::number(n));
    perSide_->setChecked(ring().underline.perSide);
    even_->setChecked(ring().underline.even);
    // The whole-number fields show the stored value itself, so that a value
    // outside the up-down's range is neither clamped nor stored back clamped.
    pictureCount_->setText(QString::number(ring().underline.pictureCount));
    thickness_->setText(canonicalNumberText(ring().underline.thickness));
    charWidth_->setText(QString::number(ring().charWidthPct));
    charHeight_->setText(QString::number(ring().charHeightPct));
    {
        // A combo box chosen from code runs no handler.
        const QSignalBlocker quiet(placement_);
        placement_->setCurrentIndex(ring().placement);
    }
    marginTop_->setText(canonicalNumberText(ring().marginTop));
    marginBottom_->setText(canonicalNumberText(ring().marginBottom));
    fromPictures_->setChecked(ring().underlineFromPictures);
    inverse_->setChecked(ring().inverse);
    offset_->setText(QString::number(ring().offsetPct));
    underlineColour_->setColour(ring().underlineColour);
    starUpDown_->setPosition(ring().starKind);
    pattern_->setImage(s.underlinePictures[n]);
    showStar();
}

void RingParamsPage::showSideOptions(bool sides) {
    sidesOutline_ = sides;
    const bool shown = sides && fromPictures_->isChecked();
    perSide_->setVisible(shown);
    even_->setVisible(shown);
}

void RingParamsPage::ringSwitched() {
    context_.state.selectedRing = static_cast<uint8_t>(kRingCount + 1 - ringUpDown_->position());
    changel();
}

void RingParamsPage::starChosen() {
    context_.state.textRings[context_.state.selectedRing].starKind =
        static_cast<uint8_t>(starUpDown_->position());
    showStar();
    context_.showr();
}

void RingParamsPage::showStar() {
    const SealState& s = context_.state;
    const int kind = std::clamp<int>(s.textRings[s.selectedRing].starKind, 1, kStarCount);
    const QByteArray face(starFontName[kind]);
    const uint8_t character = starChar[kind];
    // The symbol faces are not installed here: their stars come as the Unicode
    // characters the renderer draws in their place.
    QString text = fromCp1251(QByteArray(1, static_cast<char>(character)));
    QString family = fromCp1251(face);
    if (const ResolvedGlyph* substitute = starGlyphSubstitute(face, character)) {
        text = substitute->text;
        family = substitute->family;
    }
    QFont font = star_->font();
    font.setFamily(family);
    font.setPixelSize(16);
    star_->setFont(font);
    star_->setText(text);
}

void RingParamsPage::pictureUnderlineClicked() {
    const bool t = fromPictures_->isChecked();
    context_.state.textRings[context_.state.selectedRing].underlineFromPictures = t;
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
    context_.showr();
}

void RingParamsPage::autoDistributeClicked() {
    const bool on = autoDistribute_->isChecked();
    context_.state.autoDistribute = on;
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

void RingParamsPage::chooseUnderlineColour() {
    SealState& s = context_.state;
    const auto chosen = context_.dialogs.chooseColour(s.textRings[s.selectedRing].underlineColour);
    if (!chosen) return;
    s.textRings[s.selectedRing].underlineColour = *chosen & kWhite;
    underlineColour_->setColour(s.textRings[s.selectedRing].underlineColour);
    context_.showr();
}

void RingParamsPage::openUnderlinePattern() {
    const auto chosen = context_.dialogs.openFile(kPictureFilter);
    if (!chosen) return;
    // Any picture the loader reads becomes the pattern; a file it cannot read,
    // or one without pixels, is refused with a message and the pattern stays.
    QString error;
    const QImage picture = loadPicture(chosen->path, &error);
    if (picture.isNull()) {
        context_.dialogs.error(error);
        return;
    }
    SealState& s = context_.state;
    s.underlinePictures[s.selectedRing] = uncolor(picture, kPatternThreshold, 0);
    pattern_->setImage(s.underlinePictures[s.selectedRing]);
    context_.showr();
}

} // namespace morvi
