/*
 * Builds the frame's controls and paints the small sample of the two solid lines. The constructor
 * puts a page for solid lines and a page for pictures into one stack, of which the picture check
 * box selects one, and binds the fields to the state shared through the editor context. A change
 * to a line or to the gap leads by way of a follow-up to showramka, which paints from that state
 * and then asks for a redraw. startUp relies on these bindings, so it belongs after construction.
 */
#include "editor/frame_group.h"

#include "editor/bound_controls.h"
#include "editor/colour_swatch.h"
#include "editor/editor_context.h"
#include "editor/image_view.h"
#include "editor/layout_helpers.h"
#include "editor/numeric_field.h"
#include "editor/picture_dialog.h"
#include "editor/sub_picture_group.h"
#include "editor/up_down.h"
#include "platform/number_text.h"
#include "platform/raster.h"
#include "platform/rounding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace morvi {

namespace {

// The sample's image and its view both take this size; showramka scales the line widths to the
// height, so a change here alters the proportions' resolution but not the proportions.
constexpr int kSampleWidth = 81;
constexpr int kSampleHeight = 31;

} // namespace

// The order of the steps matters. Each field is made before its stepper, because makeUpDown takes
// the field it drives, and the line fields are bound at the end, when sample_, which their
// follow-up paints into, exists.
FrameGroup::FrameGroup(EditorContext& context, QWidget* parent)
    : QGroupBox(QStringLiteral("Параметры рамки"), parent), context_(context) {
    setObjectName(QStringLiteral("FrameGroup"));
    SealState& s = context_.state;

    colour_ =
        makeColourSwatch(ControlId::FrameColourPanel, QStringLiteral("Выбрать"), context_, this);
    // The callback switches panels_, which is created further down, so it must not run while the
    // box is being made.
    pictureFrame_ =
        makeCheckBox(ControlId::PictureFrameCheckBox, QStringLiteral("Рамка из рисунков"), context_,
                     this, [this] { pictureFrameClicked(); });
    even_ =
        makeCheckBox(ControlId::FrameEvenCheckBox, QStringLiteral("Равномерность"), context_, this);
    perSide_ = makeCheckBox(ControlId::FramePerSideCheckBox, QStringLiteral("На каждую сторону"),
                            context_, this);

    // Both pages share one place, so switching them does not move the controls below. A
    // QStackedWidget starts with the page added first, here the solid lines.
    panels_ = new QStackedWidget(this);
    solidPanel_ = new QWidget;
    solidPanel_->setObjectName(QStringLiteral("Panel2"));
    picturePanel_ = new QWidget;
    picturePanel_->setObjectName(QStringLiteral("Panel1"));
    panels_->addWidget(solidPanel_);
    panels_->addWidget(picturePanel_);

    // The solid frame: two lines, the gap between them and their sample.
    line1_ = makeField(ControlId::FrameLine1Edit, solidPanel_);
    line2_ = makeField(ControlId::FrameLine2Edit, solidPanel_);
    gap_ = makeField(ControlId::FrameGapEdit, solidPanel_);
    // Shown unstretched, since showramka paints an image of exactly this size.
    sample_ = new ImageView(QStringLiteral("Image2"), QSize(kSampleWidth, kSampleHeight), false,
                            solidPanel_);
    auto* solid = new QGridLayout(solidPanel_);
    solid->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* label;
        const char* caption;
        QLineEdit* field;
        ControlId stepper;
    } lines[] = {{"Label5", "Толщина линии 1", line1_, ControlId::FrameLine1Stepper},
                 {"Label6", "Толщина линии 2", line2_, ControlId::FrameLine2Stepper},
                 {"Label7", "Интервал", gap_, ControlId::FrameGapStepper}};
    int row = 0;
    for (const auto& line : lines) {
        solid->addWidget(makeLabel(line.label, QString::fromUtf8(line.caption), solidPanel_), row,
                         0);
        solid->addWidget(line.field, row, 1);
        // The increment stands in the last call of the pass, so that label, field and stepper
        // share a row. After the three passes row is 3, which is where the sample goes.
        solid->addWidget(makeUpDown(line.stepper, *line.field, context_, solidPanel_), row++, 2);
    }
    solid->addWidget(makeLabel("Label9", QStringLiteral("Вид рамки"), solidPanel_), row, 0);
    solid->addWidget(sample_, row, 1, 1, 2);

    // The picture frame: thickness, repeats and the pattern.
    thickness_ = makeField(ControlId::FrameThicknessEdit, picturePanel_);
    pictureCount_ = makeField(ControlId::FramePictureCountEdit, picturePanel_);
    // Holds until startUp writes the default count from the state.
    pictureCount_->setText(QStringLiteral("1"));
    auto* thicknessStepper =
        makeUpDown(ControlId::FrameThicknessStepper, *thickness_, context_, picturePanel_);
    pictureCountUpDown_ =
        makeUpDown(ControlId::FramePictureCountUpDown, *pictureCount_, context_, picturePanel_);
    // Stretched, so the whole pattern is visible whatever its pixel size.
    pattern_ = new ImageView(QStringLiteral("Imageramka"), QSize(kSampleWidth, kSampleHeight), true,
                             picturePanel_);
    pattern_->setImage(s.controls.framePattern);
    auto* open = new QPushButton(QStringLiteral("Открыть"), picturePanel_);
    open->setObjectName(QStringLiteral("SpeedButton2"));
    auto* pictures = new QGridLayout(picturePanel_);
    pictures->setContentsMargins(0, 0, 0, 0);
    pictures->addWidget(makeLabel("Label4", QStringLiteral("Толщина"), picturePanel_), 0, 0);
    pictures->addWidget(thickness_, 0, 1);
    pictures->addWidget(thicknessStepper, 0, 2);
    pictures->addWidget(makeLabel("Label1", QStringLiteral("Кол-во рисунков"), picturePanel_), 1,
                        0);
    pictures->addWidget(pictureCount_, 1, 1);
    pictures->addWidget(pictureCountUpDown_, 1, 2);
    pictures->addWidget(makeLabel("Label8", QStringLiteral("Вид рамки"), picturePanel_), 2, 0);
    pictures->addWidget(pattern_, 2, 1);
    pictures->addWidget(open, 2, 2);

    subPicture_ = new SubPictureGroup(context_, this);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(makeLabel("Label14", QStringLiteral("Цвет"), this));
    colourRow->addWidget(colour_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colourRow);
    layout->addWidget(pictureFrame_);
    layout->addWidget(even_);
    layout->addWidget(panels_);
    layout->addWidget(perSide_);
    layout->addWidget(subPicture_);
    layout->addStretch(1);
    // Hidden until the outline is made of sides; hidden check boxes keep their place.
    keepPlaceWhenHidden({even_, perSide_});
    even_->hide();
    perSide_->hide();

    // The frame lines redraw the sample, which arms the redraw.
    FollowUps followUps;
    // Only the three line fields are given this follow-up. Thickness and picture count do not
    // appear in the sample and are bound without it.
    followUps.define(AfterChange::FrameSample, [this] { showramka(); });
    bindField(*line1_, ControlId::FrameLine1Edit, context_, followUps);
    bindField(*line2_, ControlId::FrameLine2Edit, context_, followUps);
    bindField(*gap_, ControlId::FrameGapEdit, context_, followUps);
    bindField(*thickness_, ControlId::FrameThicknessEdit, context_);
    bindField(*pictureCount_, ControlId::FramePictureCountEdit, context_);

    connect(open, &QPushButton::clicked, this, &FrameGroup::openPattern);
}

void FrameGroup::startUp() {
    const SealState& s = context_.state;
    colour_->setColour(s.frameColour);
    thickness_->setText(canonicalNumberText(s.defaultFrameThickness));
    pictureCount_->setText(QString::number(s.defaultFrameCount));
    // The up-down is set along with the text, so that stepping starts from the count shown.
    pictureCountUpDown_->setPosition(s.defaultFrameCount);
    line1_->setText(canonicalNumberText(s.frameLine1));
    line2_->setText(canonicalNumberText(s.frameLine2));
    gap_->setText(canonicalNumberText(s.frameGap));
}

// The lines become two bands over the full width, each as high as its share of the total, with the
// gap left white between them. For widths of 1, 1 and a gap of 1 the total is 3: r1 is 31 / 3,
// rounded to 10, and r2 is 62 / 3, rounded to 21, so the first band ends at 10 and the second runs
// from 21 to 31.
void FrameGroup::showramka() {
    const SealState& s = context_.state;
    QImage sample(kSampleWidth, kSampleHeight, QImage::Format_RGB32);
    raster::fillWhite(sample);
    // The colour as stored: 0 is drawn black, whatever the ink colour.
    const TColor colour = s.frameColour;
    const double total = s.frameLine1 + s.frameLine2 + s.frameGap;
    // Three zeros leave no proportions to draw and would divide by zero. The sample then stays
    // white, but the redraw below is still requested.
    if (total > 0) {
        // Fractions first, so that huge values cannot overflow.
        const int r1 = roundHalfEvenClamped(kSampleHeight * (s.frameLine1 / total));
        const int r2 = roundHalfEvenClamped(kSampleHeight * ((s.frameLine1 + s.frameGap) / total));
        const QPoint outer[] = {{0, r1}, {0, 0}, {kSampleWidth, 0}, {kSampleWidth, r1}};
        raster::fillPolygon(sample, outer, colour);
        const QPoint inner[] = {
            {0, r2}, {kSampleWidth, r2}, {kSampleWidth, kSampleHeight}, {0, kSampleHeight}};
        raster::fillPolygon(sample, inner, colour);
    }
    sample_->setImage(sample);
    context_.showr();
}

// Only the visibility changes; the check marks stay as they are, so a choice made earlier is still
// there when the boxes return.
void FrameGroup::showSideOptions(bool shown) {
    even_->setVisible(shown);
    perSide_->setVisible(shown);
}

// The page is taken from the check mark instead of being flipped, so the two cannot drift apart.
void FrameGroup::pictureFrameClicked() {
    const bool pictures = pictureFrame_->isChecked();
    panels_->setCurrentWidget(pictures ? picturePanel_ : solidPanel_);
    context_.showr();
}

void FrameGroup::openPattern() {
    const auto mask = askForMask(context_.dialogs, 128);
    // Without a mask the previous pattern stays and no redraw is requested.
    if (!mask) return;
    // The state is set first and the view is filled from it, so what is shown is what is stored.
    context_.state.controls.framePattern = *mask;
    pattern_->setImage(context_.state.controls.framePattern);
    context_.showr();
}

} // namespace morvi
