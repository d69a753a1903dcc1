// The page "Центр": the centre block's fields, the outline thickness, the five
// picture slots shown one at a time, a picture opened into a slot as a mask at
// the brightness threshold, and files refused.
#include "editor/centre_page.h"
#include "editor/colour_swatch.h"
#include "editor/image_view.h"
#include "editor/main_window.h"
#include "editor/up_down.h"
#include "model/builtin_pictures.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/widget_app.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;

// The helpers work through the page's own widgets, so a test takes the user's path from a click or
// typed text to `state`. Files and colours come from the answer queues in `dialogs`, which have to
// be filled before the click that asks for one.
class CentrePageTest : public EditorFixture {
  protected:
    void SetUp() override {
        // The default locale goes first, so that whatever the base SetUp builds already finds it.
        // The expected texts, such as "0.3" and "-2.5", need a decimal point whatever the
        // machine's own locale uses.
        QLocale::setDefault(QLocale::c());
        EditorFixture::SetUp();
        page = &window->centrePage();
    }

    // Asks whether the widget would show if the page did. Plain isVisible() would also be false
    // when the page or its window is merely not on screen, and the checks for hidden controls
    // would then prove nothing.
    bool shown(const char* name) { return control<QWidget>(name)->isVisibleTo(page); }
    // The arrows run against the slot numbers: position 5 belongs to slot 1, and the down arrow
    // leads to slot 2.
    void nextSlot() { upDown("UpDown32")->downArrow()->click(); }
    void previousSlot() { upDown("UpDown32")->upArrow()->click(); }
    void openPicture(const QString& path) {
        dialogs.fileAnswers.push_back(ChosenFile{path, 0});
        control<QPushButton>("SpeedButton16")->click();
    }

    // Borrowed from the window, not owned: set once the base SetUp has run, and good only while
    // that window lives.
    CentrePage* page = nullptr;
};

// The widgets that appear and vanish together with the slot's "in the centre" box. CheckBox12 and
// UpDown32 are left out on purpose: they must stay usable on a hidden slot, to switch it on or to
// move past it.
const char* const kSlotControls[] = {"Image4",
                                     "SpeedButton16",
                                     "Panel5",
                                     "Label27",
                                     "TrackBar1",
                                     "CheckBox13",
                                     "LabeledEdit11",
                                     "LabeledEdit12",
                                     "LabeledEdit14",
                                     "LabeledEdit15",
                                     "LabeledEdit11Label",
                                     "LabeledEdit14Label",
                                     "UpDown27",
                                     "UpDown28",
                                     "UpDown31",
                                     "UpDown30",
                                     "Label33"};

TEST_F(CentrePageTest, StartUpShowsTheBlockSettingsAndSlotOne) {
    EXPECT_EQ(field("LabeledEdit9")->text(), QStringLiteral("100"));
    EXPECT_EQ(field("LabeledEdit10")->text(), QStringLiteral("100"));
    EXPECT_EQ(field("LabeledEdit13")->text(), QStringLiteral("0.3"));
    EXPECT_EQ(field("LabeledEdit16")->text(), QStringLiteral("0.1"));
    EXPECT_EQ(field("LabeledEdit17")->text(), QStringLiteral("0.1"));
    EXPECT_EQ(field("Edit15")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(field("Edit16")->text(), QStringLiteral("7.5"));
    EXPECT_EQ(field("Fontsizec")->text(), QStringLiteral("15"));
    EXPECT_EQ(box("CheckBox12")->text(), QStringLiteral("Рисунок 1 в центре"));
    EXPECT_TRUE(box("CheckBox12")->isChecked());
    EXPECT_TRUE(box("CheckBox13")->isChecked());
    EXPECT_EQ(field("LabeledEdit11")->text(), QStringLiteral("90"));
    EXPECT_EQ(field("LabeledEdit15")->text(), QStringLiteral("0"));
    EXPECT_EQ(upDown("UpDown32")->position(), 5);
    // The picture threshold is 255 minus the slider, so the starting value 127 makes 128 the
    // brightest channel value that still counts as ink.
    EXPECT_EQ(control<QSlider>("TrackBar1")->value(), 127);
    EXPECT_EQ(control<ImageView>("Image4")->image(), builtinCoatOfArms());
    for (const char* name : kSlotControls) EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(state->selectedPicture, 1);
    EXPECT_EQ(state->controls.centreText.typingFormat.faceName, QStringLiteral("Arial"));
    EXPECT_EQ(state->controls.centreText.typingFormat.sizePt, 15);
}

// Two kinds of field behave differently. The real-number ones turn a negative into 0 and rewrite
// the text, also shortening "0.50" to "0.5". The whole-number percentages leave the typed text
// alone and store at least 1, so "-20" stays on screen while 1 is stored.
TEST_F(CentrePageTest, BlockFieldsCorrectAndRewriteAsTheirKindDoes) {
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
        // Each row sets one of these two member pointers and leaves the other null; the loop takes
        // the real one if it is set and otherwise follows the whole one.
        double SealState::*real;
        int32_t SealState::*whole;
        double stored;
    } cases[] = {
        {"LabeledEdit13", "-0.5", "0", &SealState::outlineThickness, nullptr, 0},
        {"LabeledEdit13", "0.50", "0.5", &SealState::outlineThickness, nullptr, 0.5},
        {"LabeledEdit17", "-1", "0", &SealState::centreLineSpacing, nullptr, 0},
        {"LabeledEdit16", "-1", "0", &SealState::centreLetterSpacing, nullptr, 0},
        {"LabeledEdit9", "0", "0", nullptr, &SealState::centreCharWidthPct, 1},
        {"LabeledEdit9", "-20", "-20", nullptr, &SealState::centreCharWidthPct, 1},
        {"LabeledEdit10", "1500", "1500", nullptr, &SealState::centreCharHeightPct, 1500},
    };
    // The rows share one window, so each starts from what the row before it left behind.
    for (const auto& c : cases) {
        field(c.field)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(field(c.field)->text(), QString::fromUtf8(c.shown)) << c.field << c.typed;
        const double stored = c.real ? state.get()->*c.real : state.get()->*c.whole;
        EXPECT_DOUBLE_EQ(stored, c.stored) << c.field << c.typed;
    }
    // One spacing leaves the other alone.
    field("LabeledEdit16")->setText(QStringLiteral("0.7"));
    // The -1 is corrected to 0 in the line spacing, and that correction must not reach the letter
    // spacing.
    field("LabeledEdit17")->setText(QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(state->centreLetterSpacing, 0.7);
    field("LabeledEdit9")->setText(QStringLiteral("1.5"));
    // Comparing with a whole one-entry list also proves that none of the earlier rows, corrected
    // or not, reported an error.
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'1.5' is not a valid integer value")});
}

// One click moves the value by 0.1. The first click starts from the corrected 0, not from the
// typed -0.5, and gives 0.1; the second would take 0.05 to -0.05 and is held at 0.
TEST_F(CentrePageTest, OutlineThicknessStepper) {
    field("LabeledEdit13")->setText(QStringLiteral("-0.5"));
    upDown("UpDown29")->upArrow()->click();
    EXPECT_EQ(field("LabeledEdit13")->text(), QStringLiteral("0.1"));
    EXPECT_DOUBLE_EQ(state->outlineThickness, 0.1);
    field("LabeledEdit13")->setText(QStringLiteral("0.05"));
    upDown("UpDown29")->downArrow()->click();
    EXPECT_EQ(field("LabeledEdit13")->text(), QStringLiteral("0"));
    EXPECT_EQ(state->outlineThickness, 0.0);
}

TEST_F(CentrePageTest, EachSlotControlWritesTheShownSlotOnly) {
    nextSlot();
    nextSlot(); // slot 3
    ASSERT_EQ(state->selectedPicture, 3);
    EXPECT_EQ(box("CheckBox12")->text(), QStringLiteral("Рисунок 3 в центре"));
    EXPECT_FALSE(box("CheckBox12")->isChecked());
    // Slot 3 is not in the centre yet, so its settings are hidden until the click on CheckBox12
    // below brings them back.
    for (const char* name : kSlotControls) EXPECT_FALSE(shown(name)) << name;
    box("CheckBox12")->click();
    for (const char* name : kSlotControls) EXPECT_TRUE(shown(name)) << name;
    box("CheckBox13")->click();
    field("LabeledEdit11")->setText(QStringLiteral("0"));
    // Typed picture percentages are stored uncorrected, even 0 and negatives, unlike the character
    // percentages of the block, which are raised to 1.
    field("LabeledEdit12")->setText(QStringLiteral("-5"));
    field("LabeledEdit15")->setText(QStringLiteral("-2.5"));
    upDown("UpDown30")->downArrow()->click(); // "По Y" from 0
    dialogs.colourAnswers.push_back(makeTColor(255, 0, 0));
    QTest::mouseClick(control<ColourSwatch>("Panel5"), Qt::LeftButton);

    EXPECT_TRUE(state->centrePicShown[3]);
    EXPECT_FALSE(state->centrePicAutoSize[3]);
    EXPECT_EQ(state->centrePicWidthPct[3], 0); // stored as typed
    EXPECT_EQ(state->centrePicHeightPct[3], -5);
    EXPECT_DOUBLE_EQ(state->centrePicOffsetX[3], -2.5);
    EXPECT_DOUBLE_EQ(state->centrePicOffsetY[3], -0.1);
    EXPECT_EQ(state->centrePicColour[3], makeTColor(255, 0, 0));
    // The caption takes the complement of the swatch, which keeps it readable: red (255, 0, 0)
    // gives (0, 255, 255).
    EXPECT_EQ(control<ColourSwatch>("Panel5")->captionColour(), makeTColor(0, 255, 255));
    // The four other slots must still hold their starting values, with slot 1 alone shown. Slots
    // count from 1, so index 0 is not looked at.
    for (int p : {1, 2, 4, 5}) {
        EXPECT_EQ(state->centrePicShown[p], p == 1) << p;
        EXPECT_TRUE(state->centrePicAutoSize[p]) << p;
        EXPECT_EQ(state->centrePicWidthPct[p], 90) << p;
        EXPECT_EQ(state->centrePicHeightPct[p], 90) << p;
        EXPECT_EQ(state->centrePicOffsetX[p], 0) << p;
        EXPECT_EQ(state->centrePicOffsetY[p], 0) << p;
        EXPECT_EQ(state->centrePicColour[p], 0) << p;
    }

    // Back to slot 1 and to slot 3 again: each shows its own values, unchanged.
    previousSlot();
    previousSlot();
    EXPECT_EQ(state->selectedPicture, 1);
    EXPECT_EQ(field("LabeledEdit11")->text(), QStringLiteral("90"));
    EXPECT_EQ(control<ColourSwatch>("Panel5")->colour(), 0);
    // The slot number stops at 1 instead of wrapping round to 5; the loop at the end checks the
    // same at the other end, five steps on from slot 3.
    previousSlot(); // stays on slot 1
    EXPECT_EQ(state->selectedPicture, 1);
    nextSlot();
    nextSlot();
    EXPECT_EQ(field("LabeledEdit11")->text(), QStringLiteral("0"));
    EXPECT_EQ(field("LabeledEdit15")->text(), QStringLiteral("-2.5"));
    // Refilling the fields on a slot change must not write back into the state: the stored 0 has
    // to survive the trip to slot 1 and back.
    EXPECT_EQ(state->centrePicWidthPct[3], 0);
    EXPECT_FALSE(box("CheckBox13")->isChecked());
    for (int i = 0; i < 5; ++i) nextSlot();
    EXPECT_EQ(state->selectedPicture, 5);
}

// The arrows keep within 1 to 999, although typing may store values outside that range. From 2 the
// first click gives 1 and the second changes nothing; from 999 a click up changes nothing.
TEST_F(CentrePageTest, PercentUpDownsStopAtTheirRange) {
    field("LabeledEdit11")->setText(QStringLiteral("2"));
    upDown("UpDown27")->downArrow()->click();
    upDown("UpDown27")->downArrow()->click();
    EXPECT_EQ(state->centrePicWidthPct[1], 1);
    field("LabeledEdit11")->setText(QStringLiteral("999"));
    upDown("UpDown27")->upArrow()->click();
    EXPECT_EQ(state->centrePicWidthPct[1], 999);
}

// A colour picture: pure red (a channel of 0, ink at any threshold), a grey of
// 128 and a grey of 129 side by side, on light grey (200).
QImage colourPicture() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(200, 200, 200));
    // Three touching bands, each 10 pixels wide: columns 5-14, 15-24 and 25-34. The tests sample
    // columns 10, 20 and 30 in row 10, well inside each band. PNG and BMP are lossless, so the
    // one-step gap between 128 and 129 survives saving.
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 15; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
        for (int x = 15; x < 25; ++x) image.setPixel(x, y, qRgb(128, 128, 128));
        for (int x = 25; x < 35; ++x) image.setPixel(x, y, qRgb(129, 129, 129));
    }
    return image;
}

TEST_F(CentrePageTest, ColourPictureInSlotThreeBecomesAMaskAtTheDefaultBrightness) {
    nextSlot();
    nextSlot();
    // Set before the file is opened, because loading records the slot's colour of that moment in
    // centrePicColourAtLoad, which is checked further down.
    state->centrePicColour[3] = makeTColor(0, 0, 255);
    const QString path = emptyFolder.filePath(QStringLiteral("герб.png"));
    ASSERT_TRUE(colourPicture().save(path, "PNG"));
    openPicture(path);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // The filter offers only *.bmp, yet the PNG given as the answer loads: the filter does not
    // limit what can be opened.
    EXPECT_EQ(dialogs.filters.last(), QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp"));
    const QImage& mask = state->centrePicBitmap[3];
    ASSERT_EQ(mask.size(), QSize(40, 20));
    EXPECT_EQ(mask.depth(), 1);
    const auto ink = [&](int x, int y) { return mask.pixelColor(x, y) == QColor(Qt::black); };
    EXPECT_TRUE(ink(10, 10));  // red
    EXPECT_TRUE(ink(20, 10));  // grey 128: at the threshold 255 - 127
    EXPECT_FALSE(ink(30, 10)); // grey 129
    EXPECT_FALSE(ink(1, 1));   // light grey
    EXPECT_EQ(control<ImageView>("Image4")->image(), mask);
    EXPECT_EQ(state->centrePicColourAtLoad[3], makeTColor(0, 0, 255));
    for (int p : {1, 2, 4, 5}) EXPECT_EQ(state->centrePicBitmap[p], builtinCoatOfArms()) << p;
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    // Switching to slot 1 shows slot 1's picture.
    previousSlot();
    previousSlot();
    EXPECT_EQ(control<ImageView>("Image4")->image(), builtinCoatOfArms());
}

TEST_F(CentrePageTest, BrightnessSetsTheThresholdOfTheNextPictureOnly) {
    const QString path = emptyFolder.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(colourPicture().save(path, "BMP"));
    control<QSlider>("TrackBar1")->setValue(0); // threshold 255: everything is ink
    // Moving the slider leaves the picture already in the slot as it is; the new threshold counts
    // from the next file opened.
    EXPECT_EQ(state->centrePicBitmap[1], builtinCoatOfArms());
    openPicture(path);
    const QImage& all = state->centrePicBitmap[1];
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x)
            ASSERT_EQ(all.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
    control<QSlider>("TrackBar1")->setValue(254); // threshold 1: only a channel of 0 or 1
    openPicture(path);
    const QImage& red = state->centrePicBitmap[1];
    // At threshold 1 the red band is still ink because its green and blue are 0, while grey 128
    // has no channel that low and turns white.
    EXPECT_EQ(red.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(red.pixelColor(20, 10), QColor(Qt::white));
    EXPECT_EQ(state->controls.brightness, 254);
}

TEST_F(CentrePageTest, BrokenPictureIsRefusedAndNothingChanges) {
    nextSlot();
    // A non-zero colour makes the later check count: had the refused file still recorded the
    // slot's colour, centrePicColourAtLoad would no longer be 0.
    state->centrePicColour[2] = makeTColor(1, 2, 3);
    const QString broken = emptyFolder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first three bytes are how a JPEG starts, so the file looks right by name and opening
    // bytes and fails only when it is decoded.
    file.write("\xFF\xD8\xFF this is no picture");
    file.close();
    openPicture(broken);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("broken.jpg")));
    EXPECT_EQ(state->centrePicBitmap[2], builtinCoatOfArms());
    EXPECT_EQ(state->centrePicColourAtLoad[2], 0);
    EXPECT_EQ(control<ImageView>("Image4")->image(), builtinCoatOfArms());
}

} // namespace
} // namespace morvi
