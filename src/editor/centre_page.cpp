#include "editor/centre_page.h"

#include "editor/colour_swatch.h"
#include "editor/editor_context.h"
#include "editor/font_controls.h"
#include "editor/image_view.h"
#include "editor/numeric_field.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "platform/number_text.h"
#include "platform/picture_loader.h"
#include "render/uncolor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace morvi {

namespace {

const QString kPictureFilter = QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp");

QLineEdit* makeField(const char* name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00,0000000")));
    return field;
}

QLabel* makeLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* makeCheckBox(const char* name, const QString& caption, bool ticked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(ticked);
    return box;
}

int32_t whole(double v) {
    return static_cast<int32_t>(v); // the binding hands over a whole number exactly
}

// The numeric fields of the page: the centre block's settings and the values of
// the slot shown.
struct CentreField {
    const char* name;
    const char* caption;
    const char* upDown;
    Stepper stepper; // for a stepper up-down
    bool associated; // an associated up-down in 1..999 instead
    bool ofSlot;     // a value of the slot shown (hidden with the slot)
    FieldRule rule;
    double (*get)(const SealState&);
    void (*set)(SealState&, double);
};

constexpr FieldRule kAtLeastOne{NumberKind::Whole, Correction::BelowOneToOne, false, false};
constexpr FieldRule kAnyWhole{NumberKind::Whole, Correction::None, false, false};
constexpr FieldRule kNotNegativeShown{NumberKind::Real, Correction::NegativeToZero, true, false};
constexpr FieldRule kSignedReal{NumberKind::Real, Correction::None, false, false};

const CentreField kCentreFields[] = {
    {"LabeledEdit9", "Ширина симв.", "UpDown25", Stepper::NonNegative, true, false, kAtLeastOne,
     [](const SealState& s) { return double(s.centreCharWidthPct); },
     [](SealState& s, double v) { s.centreCharWidthPct = whole(v); }},
    {"LabeledEdit10", "Высота сиволов в %", "UpDown26", Stepper::NonNegative, true, false,
     kAtLeastOne, [](const SealState& s) { return double(s.centreCharHeightPct); },
     [](SealState& s, double v) { s.centreCharHeightPct = whole(v); }},
    {"LabeledEdit13", "Толщина обвода", "UpDown29", Stepper::NonNegative, false, false,
     kNotNegativeShown, [](const SealState& s) { return s.outlineThickness; },
     [](SealState& s, double v) { s.outlineThickness = v; }},
    {"LabeledEdit16", "Между символами", "UpDown33", Stepper::NonNegative, false, false,
     kNotNegativeShown, [](const SealState& s) { return s.centreLetterSpacing; },
     [](SealState& s, double v) { s.centreLetterSpacing = v; }},
    {"LabeledEdit17", "Между строками", "UpDown34", Stepper::NonNegative, false, false,
     kNotNegativeShown, [](const SealState& s) { return s.centreLineSpacing; },
     [](SealState& s, double v) { s.centreLineSpacing = v; }},
    {"LabeledEdit11", "Ширина в %", "UpDown27", Stepper::NonNegative, true, true, kAnyWhole,
     [](const SealState& s) { return double(s.centrePicWidthPct[s.selectedPicture]); },
     [](SealState& s, double v) { s.centrePicWidthPct[s.selectedPicture] = whole(v); }},
    {"LabeledEdit12", "Высота в %", "UpDown28", Stepper::NonNegative, true, true, kAnyWhole,
     [](const SealState& s) { return double(s.centrePicHeightPct[s.selectedPicture]); },
     [](SealState& s, double v) { s.centrePicHeightPct[s.selectedPicture] = whole(v); }},
    {"LabeledEdit15", "По X", "UpDown31", Stepper::SignedCanonical, false, true, kSignedReal,
     [](const SealState& s) { return s.centrePicOffsetX[s.selectedPicture]; },
     [](SealState& s, double v) { s.centrePicOffsetX[s.selectedPicture] = v; }},
    {"LabeledEdit14", "По Y", "UpDown30", Stepper::SignedCanonical, false, true, kSignedReal,
     [](const SealState& s) { return s.centrePicOffsetY[s.selectedPicture]; },
     [](SealState& s, double v) { s.centrePicOffsetY[s.selectedPicture] = v; }},
};

} // namespace

CentrePage::CentrePage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("CentrePage"));
    SealState& s = context_.state;
    Dialogs& dialogs = context_.dialogs;
    const auto showr = [this] { context_.showr(); };
    // The selected slot is kept within 1..5 whatever a design file held.
    s.selectedPicture = std::clamp(s.selectedPicture, 1, kCentrePicCount);

    editor_ = new RichTextEditor(this);
    editor_->setObjectName(QStringLiteral("editorc"));
    fontControls_ = new FontControls(kCentreFontControlNames, s, dialogs, this);
    fontControls_->setEditor(editor_);

    // The numeric fields, each bound to its value.
    auto* fieldsGrid = new QGridLayout;
    auto* slotGrid = new QGridLayout;
    QLineEdit* fields[std::size(kCentreFields)];
    QLabel* offsetsLabel = nullptr;
    int fieldRow = 0, slotRow = 0;
    for (size_t i = 0; i < std::size(kCentreFields); ++i) {
        const CentreField& f = kCentreFields[i];
        QGridLayout* grid = f.ofSlot ? slotGrid : fieldsGrid;
        int& row = f.ofSlot ? slotRow : fieldRow;
        // Headings: "Интервалы" of the two spacings, "Смещение рисунка" of the offsets.
        if (QLatin1String(f.name) == QLatin1String("LabeledEdit16"))
            grid->addWidget(makeLabel(QStringLiteral("Label34"), QStringLiteral("Интервалы"), this),
                            row++, 0);
        if (QLatin1String(f.name) == QLatin1String("LabeledEdit15")) {
            offsetsLabel =
                makeLabel(QStringLiteral("Label33"), QStringLiteral("Смещение рисунка"), this);
            grid->addWidget(offsetsLabel, row++, 0, 1, 3);
        }
        fields[i] = makeField(f.name, QString(), this);
        auto* upDown = new UpDown(QLatin1String(f.upDown), this);
        auto* label = makeLabel(QLatin1String(f.name) + QStringLiteral("Label"),
                                QString::fromUtf8(f.caption), this);
        grid->addWidget(label, row, 0);
        grid->addWidget(fields[i], row, 1);
        grid->addWidget(upDown, row++, 2);
        if (f.associated) {
            upDown->setRange(1, 999);
            upDown->associate(fields[i]);
        } else {
            bindStepper(*upDown, *fields[i], f.stepper, s, dialogs);
        }
        if (f.ofSlot) slotControls_ << label << fields[i] << upDown;
        const auto set = f.set;
        const auto get = f.get;
        bindNumericField(
            *fields[i], f.rule, dialogs, [&s, set](double v) { set(s, v); },
            [&s, get] { return get(s); }, showr);
    }
    charWidth_ = fields[0];
    charHeight_ = fields[1];
    outline_ = fields[2];
    letterSpacing_ = fields[3];
    lineSpacing_ = fields[4];
    width_ = fields[5];
    height_ = fields[6];
    offsetX_ = fields[7];
    offsetY_ = fields[8];

    // The picture slot.
    shown_ = makeCheckBox("CheckBox12", QStringLiteral("Рисунок 1 в центре"), true, this);
    picture_ = new ImageView(QStringLiteral("Image4"), QSize(97, 97), true, this);
    open_ = new QPushButton(QStringLiteral("Открыть"), this);
    open_->setObjectName(QStringLiteral("SpeedButton16"));
    colour_ = new ColourSwatch(QStringLiteral("Panel5"), QStringLiteral("Выбрать цвет"), this);
    auto* brightnessLabel = makeLabel(QStringLiteral("Label27"), QStringLiteral("Яркость"), this);
    brightness_ = new QSlider(Qt::Horizontal, this);
    brightness_->setObjectName(QStringLiteral("TrackBar1"));
    brightness_->setRange(0, 254);
    brightness_->setValue(s.controls.brightness);
    autoSize_ = makeCheckBox("CheckBox13", QStringLiteral("Авторазмер"), true, this);
    slotUpDown_ = new UpDown(QStringLiteral("UpDown32"), this);
    slotUpDown_->setToolTip(QStringLiteral("Переключение рисунков"));
    slotUpDown_->setRange(1, kCentrePicCount);
    slotUpDown_->setPosition(kCentrePicCount);
    slotControls_ << picture_ << open_ << colour_ << brightnessLabel << brightness_ << autoSize_
                  << offsetsLabel;

    auto* slotBox = new QGridLayout;
    slotBox->addWidget(shown_, 0, 0, 1, 3);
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
    connect(editor_, &QTextEdit::selectionChanged, fontControls_, &FontControls::showSelection);
    connect(fontControls_, &FontControls::mmPerPointChanged, this, [this] { context_.showr(); });
    connect(shown_, &QCheckBox::toggled, this, &CentrePage::shownClicked);
    connect(autoSize_, &QCheckBox::toggled, this, [&s, showr](bool on) {
        s.centrePicAutoSize[s.selectedPicture] = on;
        showr();
    });
    connect(colour_, &ColourSwatch::clicked, this, &CentrePage::chooseColour);
    connect(open_, &QPushButton::clicked, this, &CentrePage::openPicture);
    connect(slotUpDown_, &UpDown::stepped, this, &CentrePage::slotSwitched);
    // No handler: the position only sets the threshold of the next picture opened.
    connect(brightness_, &QSlider::valueChanged, this,
            [&s](int position) { s.controls.brightness = position; });
}

void CentrePage::startUp() {
    SealState& s = context_.state;
    letterSpacing_->setText(canonicalNumberText(s.centreLetterSpacing));
    lineSpacing_->setText(canonicalNumberText(s.centreLineSpacing));
    s.selectedPicture = 1;
    slotUpDown_->setPosition(kCentrePicCount);
    outline_->setText(canonicalNumberText(s.outlineThickness));
    showSlot();
    charWidth_->setText(QString::number(s.centreCharWidthPct));
    charHeight_->setText(QString::number(s.centreCharHeightPct));
    fontControls_->startUp();
    QTextCharFormat arial15;
    arial15.setFontFamilies(QStringList{QStringLiteral("Arial")});
    arial15.setFontPointSize(15);
    editor_->extendEmptySelection();
    editor_->applyFormat(arial15);
    fontControls_->showSelection();
}

void CentrePage::showSlot() {
    SealState& s = context_.state;
    s.selectedPicture = std::clamp(s.selectedPicture, 1, kCentrePicCount);
    const int p = s.selectedPicture;
    // Each step reads the slot afresh: a control's handler may store into it.
    picture_->setImage(s.centrePicBitmap[p]);
    shown_->setChecked(s.centrePicShown[p]);
    shown_->setText(QStringLiteral("Рисунок ") + QString::number(p) + QStringLiteral(" в центре"));
    colour_->setColour(s.centrePicColour[p]);
    autoSize_->setChecked(s.centrePicAutoSize[p]);
    width_->setText(QString::number(s.centrePicWidthPct[p]));
    height_->setText(QString::number(s.centrePicHeightPct[p]));
    offsetX_->setText(canonicalNumberText(s.centrePicOffsetX[p]));
    offsetY_->setText(canonicalNumberText(s.centrePicOffsetY[p]));
}

void CentrePage::showText() {
    const RichText text = context_.state.controls.centreText;
    editor_->setRichText(text);
    fontControls_->showSelection();
}

void CentrePage::centreTextChanged() {
    SealState& s = context_.state;
    if (s.controls.angleQuotes) editor_->convertAngleQuotes();
    s.controls.centreText = editor_->richText();
    context_.showr();
}

void CentrePage::setEditorMenu(EditorPopupMenu* menu) {
    editor_->setPopupMenu(menu);
}

void CentrePage::slotSwitched() {
    context_.state.selectedPicture = kCentrePicCount + 1 - slotUpDown_->position();
    showSlot();
}

void CentrePage::shownClicked() {
    const bool t = shown_->isChecked();
    context_.state.centrePicShown[context_.state.selectedPicture] = t;
    for (QWidget* w : slotControls_) w->setVisible(t);
    context_.showr();
}

void CentrePage::chooseColour() {
    SealState& s = context_.state;
    const auto chosen = context_.dialogs.chooseColour(s.centrePicColour[s.selectedPicture]);
    if (!chosen) return;
    s.centrePicColour[s.selectedPicture] = *chosen & kWhite;
    colour_->setColour(s.centrePicColour[s.selectedPicture]);
    context_.showr();
}

void CentrePage::openPicture() {
    const auto chosen = context_.dialogs.openFile(kPictureFilter);
    if (!chosen) return;
    // Any picture the loader reads becomes the slot's mask; a file it cannot
    // read, or one without pixels, is refused with a message and nothing changes.
    QString error;
    const QImage picture = loadPicture(chosen->path, &error);
    if (picture.isNull()) {
        context_.dialogs.error(error);
        return;
    }
    SealState& s = context_.state;
    const int p = s.selectedPicture;
    s.centrePicColourAtLoad[p] = s.centrePicColour[p];
    const auto threshold = static_cast<uint8_t>(255 - std::clamp(brightness_->value(), 0, 254));
    s.centrePicBitmap[p] = uncolor(picture, threshold, 0);
    picture_->setImage(s.centrePicBitmap[p]);
    context_.showr();
}

} // namespace morvi
