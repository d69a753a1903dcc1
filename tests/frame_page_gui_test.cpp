// The frame group and the sub-picture group on the page "Форма": the frame
// lines with their sample, the gap, the colour with its caption complement,
// the picture frame and its pattern opened from BMP, PNG and JPEG, a broken
// file refused with its message, and the sub-picture settings.
#include "editor/colour_swatch.h"
#include "editor/image_view.h"
#include "platform/bmp_io.h"
#include "platform/jpeg_io.h"
#include "support/editor_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace morvi {
namespace {

using testing_support::EditorFixture;

// Height of the sample in pixels, and so the length of every expected row string. Row y of the
// sample is character y of the string.
constexpr int kSampleRows = 31;

class FramePageTest : public EditorFixture {
  protected:
    void SetUp() override {
        // Under the Russian locale the fields show and read a decimal comma, so these tests type
        // "0,5" where the font tests type "0.5".
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        EditorFixture::SetUp();
        window->show();
        // The tests click real widgets and ask for their visibility, so the window is shown and
        // turned to the page that holds the frame groups.
        window->notebook().setCurrentIndex(3);
        waitUntilDelayIdle(); // the start-up's delay has expired
    }
    // The default locale belongs to the whole process; without this reset the comma would reach
    // tests that run later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    const QImage& sample() { return control<ImageView>("Image2")->image(); }
    // For each row of the sample: 'x' when the whole row is in `colour`, '.'
    // when it is white, '?' otherwise.
    QString sampleRows(TColor colour = 0) {
        QString rows;
        for (int y = 0; y < kSampleRows; ++y) {
            // A row counts as drawn only if all 81 pixels match. When the colour asked for is
            // itself white, both flags hold and 'x' wins over '.'.
            bool all = true, white = true;
            for (int x = 0; x < 81; ++x) {
                const TColor c = fromQRgb(sample().pixel(x, y));
                all = all && c == colour;
                white = white && c == kWhite;
            }
            rows += all ? 'x' : (white ? '.' : '?');
        }
        return rows;
    }
    // The fields are set one after another, so the sample passes through mixed states on the way;
    // only the state after the third is meant to be checked.
    void setLines(const char* line1, const char* line2, const char* gap) {
        field("Edit1")->setText(QString::fromUtf8(line1));
        field("Edit2")->setText(QString::fromUtf8(line2));
        field("Edit3")->setText(QString::fromUtf8(gap));
    }
    // A picture 20 x 10: the left half dark blue, the right half light grey.
    static QImage twoHalves() {
        // One half is dark and the other light, so the same picture serves both for the reduction
        // to black and white and for a sub-picture that keeps its colours.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(qRgb(200, 200, 200));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) image.setPixel(x, y, qRgb(0, 0, 128));
        return image;
    }
    // True while the first stage of the redraw delay is running. `SetUp` waits for the start-up
    // delay to end, so a test that finds this set has armed it itself.
    bool redrawArmed() { return window->redrawDelay().firstStageRunning(); }
};

// The 31 rows are shared out by each value's part of the sum. With a sum of 1, r1 = 31 * 0.4 =
// 12.4, rounded to 12, and r2 = 31 * (0.4 + 0.4) = 24.8, rounded to 25. The outer line covers rows
// 0 to 12 inclusive and the inner one rows 25 to 30.
TEST_F(FramePageTest, StartUpSampleShowsTheTwoLinesInProportion) {
    // 0.4, 0.2 and 0.4: r1 = 12, r2 = 25.
    EXPECT_EQ(sampleRows(), QStringLiteral("xxxxxxxxxxxxx............xxxxxx"));
    EXPECT_EQ(field("Edit1")->text(), QStringLiteral("0,4"));
    EXPECT_EQ(field("Edit2")->text(), QStringLiteral("0,2"));
    EXPECT_EQ(field("Edit3")->text(), QStringLiteral("0,4"));
    EXPECT_EQ(field("Edit4")->text(), QStringLiteral("1,5"));
    EXPECT_EQ(field("Edit5")->text(), QStringLiteral("40"));
    EXPECT_EQ(state->frameStyle.pictureCount, 40);
    EXPECT_DOUBLE_EQ(state->frameStyle.thickness, 1.5);
    EXPECT_EQ(control<ColourSwatch>("Panel3")->colour(), 0);
    EXPECT_EQ(control<ColourSwatch>("Panel3")->captionColour(), kWhite);
    EXPECT_TRUE(control("Panel2")->isVisibleTo(window.get()));
    EXPECT_FALSE(control("Panel1")->isVisibleTo(window.get()));
}

// Holds the texts as typed, with a decimal comma, in the order outer line, inner line, gap,
// although the gap lies between the two lines in the sample.
struct SampleCase {
    const char* line1;
    const char* line2;
    const char* gap;
    const char* rows;
};

TEST_F(FramePageTest, SampleEdgeCases) {
    const SampleCase cases[] = {
        // All three 0: white.
        {"0", "0", "0", "..............................."},
        // No outer line: row 0 still shows a line one pixel high.
        // (r2 = 15.5 rounds to the even 16.)
        {"0", "0,5", "0,5", "x...............xxxxxxxxxxxxxxx"},
        // No inner line: r2 = 31 lies below the sample.
        {"0,5", "0", "0,5", "xxxxxxxxxxxxxxxxx.............."},
        // No gap: the lines touch.
        {"0,5", "0,5", "0", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        // A negative entry is stored as 0, the text stays.
        {"-1", "0,5", "0,5", "x...............xxxxxxxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        setLines(c.line1, c.line2, c.gap);
        EXPECT_EQ(sampleRows(), QString::fromUtf8(c.rows))
            << c.line1 << " " << c.line2 << " " << c.gap;
        EXPECT_TRUE(redrawArmed());
    }
    // These two checks rely on the negative case being the last in the table, since they look at
    // what its entry left behind.
    EXPECT_EQ(state->frameLine1, 0);
    EXPECT_EQ(field("Edit1")->text(), QStringLiteral("-1"));
}

TEST_F(FramePageTest, ColourIsShownWithItsComplementAndReachesTheSampleLater) {
    dialogs.colourAnswers.push_back(makeTColor(255, 255, 255));
    QTest::mouseClick(control("Panel3"), Qt::LeftButton);
    EXPECT_EQ(state->frameColour, kWhite);
    EXPECT_EQ(control<ColourSwatch>("Panel3")->colour(), kWhite);
    EXPECT_EQ(control<ColourSwatch>("Panel3")->captionColour(), 0);
    EXPECT_TRUE(redrawArmed());
    EXPECT_EQ(sampleRows(), QStringLiteral("xxxxxxxxxxxxx............xxxxxx")); // still black
    dialogs.colourAnswers.push_back(makeTColor(10, 20, 200));
    QTest::mouseClick(control("Panel3"), Qt::LeftButton);
    // Each channel of the caption is 255 minus that of the frame colour: 255 - 10 = 245, 255 - 20
    // = 235 and 255 - 200 = 55.
    EXPECT_EQ(control<ColourSwatch>("Panel3")->captionColour(), makeTColor(245, 235, 55));
    // Choosing a colour does not repaint the sample, but changing a width does. With 0.21 the sum
    // is 1.01, giving 12.28 and 24.55, which round to the same 12 and 25, so only the colour of
    // the rows differs.
    field("Edit2")->setText(QStringLiteral("0,21")); // r1 = 12, r2 = 25 still
    EXPECT_EQ(sampleRows(makeTColor(10, 20, 200)),
              QStringLiteral("xxxxxxxxxxxxx............xxxxxx"));
}

TEST_F(FramePageTest, CancelledColourDialogChangesNothing) {
    // No colour answer is queued, so the dialog is cancelled: the colour stays and no redraw is
    // started.
    QTest::mouseClick(control("Panel3"), Qt::LeftButton);
    EXPECT_EQ(state->frameColour, 0);
    EXPECT_FALSE(redrawArmed());
}

TEST_F(FramePageTest, PictureFrameSwapsThePanelsAndKeepsItsValues) {
    control<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(state->controls.pictureFrame);
    EXPECT_TRUE(control("Panel1")->isVisibleTo(window.get()));
    EXPECT_FALSE(control("Panel2")->isVisibleTo(window.get()));
    EXPECT_TRUE(redrawArmed());
    // A negative thickness is stored as 0, as with the line widths, and a later valid entry
    // replaces it.
    field("Edit4")->setText(QStringLiteral("-2"));
    EXPECT_EQ(state->frameStyle.thickness, 0);
    field("Edit4")->setText(QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(state->frameStyle.thickness, 2.5);
    control<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(state->controls.pictureFrame);
    EXPECT_TRUE(control("Panel2")->isVisibleTo(window.get()));
}

TEST_F(FramePageTest, BandOptionsFollowTheOutlineKindAndStoreTheirTicks) {
    auto* even = control<QCheckBox>("CheckBox2");
    auto* perSide = control<QCheckBox>("CheckBox7");
    EXPECT_FALSE(even->isVisibleTo(window.get()));              // the start-up circle
    QTest::mouseClick(control("SpeedButton8"), Qt::LeftButton); // rectangle
    EXPECT_TRUE(even->isVisibleTo(window.get()));
    EXPECT_TRUE(perSide->isVisibleTo(window.get()));
    // A click flips the tick: `even` starts on and ends false, while `perSide` starts off and ends
    // true.
    even->click();
    perSide->click();
    EXPECT_FALSE(state->frameStyle.even);
    EXPECT_TRUE(state->frameStyle.perSide);
    QTest::mouseClick(control("SpeedButton7"), Qt::LeftButton); // circle
    EXPECT_FALSE(even->isVisibleTo(window.get()));
}

TEST_F(FramePageTest, PatternOpensFromBmpPngAndJpeg) {
    QString error;
    const QString bmp = writeIn("pattern.bmp", writeBmp24(twoHalves()));
    const QString png = files.filePath("pattern.png");
    ASSERT_TRUE(twoHalves().save(png));
    const QString jpeg = writeIn("pattern.jpg", encodeJpeg(twoHalves(), &error));
    for (const QString& path : {bmp, png, jpeg}) {
        // The pattern is emptied before each file, so the checks cannot pass on what the previous
        // format had loaded.
        state->controls.framePattern = QImage();
        dialogs.fileAnswers.push_back(ChosenFile{path, 0});
        QTest::mouseClick(control("SpeedButton2"), Qt::LeftButton);
        const QImage& pattern = state->controls.framePattern;
        ASSERT_EQ(pattern.size(), QSize(20, 10)) << path.toStdString();
        EXPECT_EQ(pattern.format(), QImage::Format_Mono);
        // Dark (any channel at or below 128) becomes black, light stays white.
        EXPECT_EQ(fromQRgb(pattern.pixel(2, 5)), 0) << path.toStdString();
        // Columns 2 and 17 lie well away from the edge at column 10, where JPEG compression may
        // blend the two halves.
        EXPECT_EQ(fromQRgb(pattern.pixel(17, 5)), kWhite) << path.toStdString();
        EXPECT_EQ(control<ImageView>("Imageramka")->image().size(), QSize(20, 10));
        EXPECT_TRUE(redrawArmed());
    }
    EXPECT_EQ(dialogs.filters.first(), QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(FramePageTest, BrokenPatternFileIsRefusedAndChangesNothing) {
    // Kept for comparison by content: a refused file must leave both the stored pattern and its
    // preview as they were.
    const QImage before = state->controls.framePattern;
    dialogs.fileAnswers.push_back(ChosenFile{writeIn("broken.bmp", "BM not a picture"), 0});
    QTest::mouseClick(control("SpeedButton2"), Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QStringLiteral("Не удалось открыть рисунок «broken.bmp»")));
    EXPECT_EQ(state->controls.framePattern, before);
    EXPECT_EQ(control<ImageView>("Imageramka")->image(), before);
    EXPECT_FALSE(redrawArmed());
    // Cancel changes nothing either.
    QTest::mouseClick(control("SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(state->controls.framePattern, before);
    // Still one message, the one from the broken file: cancelling the dialog is not reported as an
    // error.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(FramePageTest, SubPictureSettingsArmTheRedrawOnly) {
    control<QCheckBox>("CheckBox18")->click();
    EXPECT_TRUE(state->controls.useSubPicture);
    EXPECT_TRUE(redrawArmed());
    // The two values differ, so a slider wired to the other one's setting would be noticed. 150
    // also shows that the width may exceed 100 percent, within the range of 1 to 200.
    control<QSlider>("TrackBar5")->setValue(150);
    control<QSlider>("TrackBar6")->setValue(20);
    EXPECT_EQ(state->controls.subPictureWidthPct, 150);
    EXPECT_EQ(state->controls.subPictureHeightPct, 20);
    EXPECT_EQ(control<QSlider>("TrackBar5")->minimum(), 1);
    EXPECT_EQ(control<QSlider>("TrackBar5")->maximum(), 200);
}

TEST_F(FramePageTest, SubPictureOpensInColourAndABrokenFileKeepsThePicture) {
    const QString png = files.filePath("sub.png");
    ASSERT_TRUE(twoHalves().save(png));
    dialogs.fileAnswers.push_back(ChosenFile{png, 0});
    QTest::mouseClick(control("Button1"), Qt::LeftButton);
    ASSERT_EQ(state->controls.subPicture.size(), QSize(20, 10));
    // Unlike the frame pattern, which is reduced to black and white, the sub-picture keeps its
    // dark blue.
    EXPECT_EQ(fromQRgb(state->controls.subPicture.pixel(2, 5)), makeTColor(0, 0, 128));
    EXPECT_EQ(control<ImageView>("Image6")->image().size(), QSize(20, 10));
    // The second file is not a picture. It adds one message, and the 20 x 10 picture loaded before
    // stays in place.
    dialogs.fileAnswers.push_back(ChosenFile{writeIn("sub.bmp", "garbage"), 0});
    QTest::mouseClick(control("Button1"), Qt::LeftButton);
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(state->controls.subPicture.size(), QSize(20, 10));
}

} // namespace
} // namespace morvi
