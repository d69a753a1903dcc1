// The group "Распечатка" as the user works it in the main window: the sheet
// thumbnail in the sheet's proportions, its crosshair in the ink colour, the
// click on it, the clamps that only a new thumbnail size brings, the steppers,
// and the guard of printing, picture export and the document.
#include "editor/finishing_page.h"
#include "editor/sheet_group.h"
#include "editor/sheet_thumbnail.h"
#include "editor/up_down.h"
#include "output/finishing_commands.h"
#include "output/sheet_placement.h"
#include "platform/number_text.h"
#include "support/editor_fixture.h"

#include <QAction>
#include <QFileInfo>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;

TEST(SheetPlacementTest, ThumbnailCrosshairAndClickArithmetic) {
    EXPECT_EQ(thumbnailSize(21, 29.7), QSize(69, 97));
    EXPECT_EQ(thumbnailSize(29.7, 21), QSize(97, 69));
    EXPECT_EQ(thumbnailSize(10, 10), QSize(97, 97));
    EXPECT_EQ(thumbnailSize(1, 1000), QSize(0, 97));
    EXPECT_EQ(thumbnailSize(0, 0), QSize(97, 0)); // a sheet of no size, from a damaged file
    // 69 x 10.5 / 21 = 34.5 goes to the even 34.
    EXPECT_EQ(crosshairPixel(QSize(69, 97), 21, 29.7, 10.5, 10), QPoint(34, 33));
    EXPECT_EQ(crosshairPixel(QSize(97, 97), 1, 1, 1e300, -1e300), QPoint(1000000, -1000000));
    // A sheet of no size: the place is off the thumbnail on its side, or at 0.
    EXPECT_EQ(crosshairPixel(QSize(97, 97), 0, 0, 5, -5), QPoint(1000000, -1000000));
    EXPECT_EQ(crosshairPixel(QSize(97, 97), 0, -0.0, 0, 5), QPoint(0, -1000000));
    EXPECT_EQ(clickedPlace(QPoint(68, 96), QSize(69, 97), 21, 29.7), QPointF(21, 29.7));
    EXPECT_EQ(clickedPlace(QPoint(0, 0), QSize(69, 97), 21, 29.7), QPointF(0, 0));
    // 20 x 21 / 68 = 6.176...; 50 x 29.7 / 96 = 15.468...
    EXPECT_EQ(clickedPlace(QPoint(20, 50), QSize(69, 97), 21, 29.7), QPointF(6.18, 15.47));
    // A thumbnail one pixel across has nothing to divide by.
    EXPECT_EQ(clickedPlace(QPoint(0, 3), QSize(1, 97), 1, 97), QPointF(0, 3.03));
}

class SheetGroupTest : public EditorFixture {
  protected:
    QWidget* thumbnail() { return control<QWidget>("Panel7"); }
    QWidget* vertical() { return control<QWidget>("Shape1"); }
    QWidget* horizontal() { return control<QWidget>("Shape2"); }
    QString text(double v) { return canonicalNumberText(v); }
    void type(const char* name, double v) { field(name)->setText(text(v)); }
    // The crossing pixel, from where the two lines stand.
    QPoint crossing() { return {vertical()->x(), horizontal()->y()}; }
};

TEST_F(SheetGroupTest, StartUpShowsTheA4SheetWithTheCrosshairAtTheDefaultPlace) {
    EXPECT_EQ(field("LabeledEdit18")->text(), text(21));
    EXPECT_EQ(field("LabeledEdit19")->text(), text(29.7));
    EXPECT_EQ(field("LabeledEdit20")->text(), text(10.5));
    EXPECT_EQ(field("LabeledEdit21")->text(), text(10));
    EXPECT_EQ(thumbnail()->geometry().size(), QSize(69, 97));
    EXPECT_EQ(thumbnail()->x(), 26);
    EXPECT_EQ(vertical()->geometry(), QRect(34, 25, 1, 17));
    EXPECT_EQ(horizontal()->geometry(), QRect(26, 33, 17, 1));
    EXPECT_EQ(thumbnail()->toolTip(), QStringLiteral("Размещение печати на листе"));
}

TEST_F(SheetGroupTest, TheLongerSideGetsTheNinetySevenPixels) {
    type("LabeledEdit18", 29.7);
    type("LabeledEdit19", 21);
    EXPECT_EQ(thumbnail()->size(), QSize(97, 69));
    EXPECT_EQ(thumbnail()->x(), 12);
    type("LabeledEdit19", 29.7);
    EXPECT_EQ(thumbnail()->size(), QSize(97, 97));
    EXPECT_EQ(thumbnail()->x(), 12);
}

TEST_F(SheetGroupTest, FieldsClampBelowTheirLimitsAndShowTheStoredValue) {
    type("LabeledEdit18", 0.5);
    EXPECT_EQ(state->sheetWidthCm, 1.0);
    EXPECT_EQ(field("LabeledEdit18")->text(), text(1));
    type("LabeledEdit20", -2);
    EXPECT_EQ(state->sealPosXCm, 0.0);
    EXPECT_EQ(field("LabeledEdit20")->text(), text(0));
    field("LabeledEdit21")->setText(QStringLiteral("абв"));
    EXPECT_EQ(dialogs.errors, QStringList{realConversionError(QStringLiteral("абв"))});
    EXPECT_EQ(state->sealPosYCm, 10.0);
}

TEST_F(SheetGroupTest, ClampsAndCrosshairMoveOnlyWhenTheThumbnailChangesSize) {
    const QPoint before = crossing();
    type("LabeledEdit18", 21.1); // still 69 pixels wide
    EXPECT_EQ(thumbnail()->width(), 69);
    EXPECT_EQ(crossing(), before);

    type("LabeledEdit18", 21);
    type("LabeledEdit20", 21);
    type("LabeledEdit18", 20.98); // 69 pixels still: the place stays beyond the sheet
    EXPECT_EQ(state->sealPosXCm, 21.0);
    EXPECT_EQ(field("LabeledEdit20")->text(), text(21));

    type("LabeledEdit18", 15); // a new size in pixels: the place is brought onto the sheet
    EXPECT_EQ(state->sealPosXCm, 15.0);
    EXPECT_EQ(field("LabeledEdit20")->text(), text(15));
    EXPECT_EQ(crossing(), crosshairPixel(thumbnail()->size(), 15, 29.7, 15, 10));

    type("LabeledEdit21", 50); // a place typed beyond the sheet is kept
    EXPECT_EQ(state->sealPosYCm, 50.0);
    EXPECT_EQ(crossing().y(), 163); // 97 x 50 / 29.7 = 163.3
}

TEST_F(SheetGroupTest, ClickOnTheThumbnailSetsThePlaceToHundredths) {
    // The last pixel column and row give the full sheet, with any button.
    QTest::mouseClick(thumbnail(), Qt::RightButton, {}, QPoint(68, 96));
    EXPECT_EQ(state->sealPosXCm, 21.0);
    EXPECT_EQ(state->sealPosYCm, 29.7);
    EXPECT_EQ(field("LabeledEdit20")->text(), text(21));
    EXPECT_EQ(field("LabeledEdit21")->text(), text(29.7));
    EXPECT_EQ(crossing(), QPoint(69, 97));

    QTest::mouseClick(thumbnail(), Qt::LeftButton, {}, QPoint(20, 50));
    EXPECT_EQ(state->sealPosXCm, 6.18);
    EXPECT_EQ(state->sealPosYCm, 15.47);
    EXPECT_EQ(field("LabeledEdit21")->text(), text(15.47));
    EXPECT_EQ(crossing(), QPoint(20, 51));
}

TEST_F(SheetGroupTest, SteppersMoveByTenthsAndTheFieldsClamp) {
    step("UpDown37", true);
    EXPECT_EQ(field("LabeledEdit20")->text(), text(10.6));
    EXPECT_EQ(state->sealPosXCm, 10.6);
    step("UpDown38", false);
    EXPECT_EQ(state->sealPosYCm, 9.9);
    type("LabeledEdit19", 1);
    step("UpDown36", false); // 0.9 becomes 1
    EXPECT_EQ(state->sheetHeightCm, 1.0);
    EXPECT_EQ(field("LabeledEdit19")->text(), text(1));
    step("UpDown35", true);
    EXPECT_EQ(state->sheetWidthCm, 21.1);
}

TEST_F(SheetGroupTest, CrosshairIsDrawnInTheInkColour) {
    control<QSlider>("TrackBar2")->setValue(200); // red
    const QColor ink = vertical()->palette().color(QPalette::Window);
    EXPECT_EQ(ink, QColor::fromRgb(toQRgb(state->inkColour)));
    EXPECT_EQ(ink.red(), 200);
    EXPECT_EQ(horizontal()->palette().color(QPalette::Window), ink);
}

TEST_F(SheetGroupTest, EveryOutputRefusesBeforeTheFinalSealExists) {
    window->sheetGroup().commands().setDocumentFolder(emptyFolder.path());
    QTest::mouseClick(control<QToolButton>("SpeedButton18"), Qt::LeftButton); // Распечатать
    QTest::mouseClick(control<QToolButton>("SpeedButton43"), Qt::LeftButton); // Вставить в Word
    QTest::mouseClick(control<QToolButton>("SpeedButton37"), Qt::LeftButton); // picture
    QTest::mouseClick(control<QToolButton>("SpeedButton38"), Qt::LeftButton); // print
    QTest::mouseClick(control<QToolButton>("SpeedButton42"), Qt::LeftButton); // W
    control<QAction>("N2")->trigger();
    EXPECT_EQ(dialogs.messages, QStringList(6, QStringLiteral("Создайте печать!")));
    EXPECT_TRUE(dialogs.filters.isEmpty());
    EXPECT_TRUE(QDir(emptyFolder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SheetGroupTest, AfterCreateTheOutputsWorkOnTheFinalSeal) {
    field("Edit13")->setText(QStringLiteral("250"));
    QTest::mouseClick(control<QToolButton>("SpeedButton3"), Qt::LeftButton);
    ASSERT_TRUE(window->finishingPage().commands().sealCreated());

    QTemporaryDir out;
    DeliveryCommands& commands = window->sheetGroup().commands();
    commands.setDocumentFolder(out.path());
    QStringList opened;
    commands.setDocumentOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    QTest::mouseClick(control<QToolButton>("SpeedButton43"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).size() > 0);

    dialogs.fileAnswers.push_back(ChosenFile{out.filePath(QStringLiteral("seal")), 0});
    control<QAction>("N2")->trigger();
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("seal.bmp"))).size() > 250 * 250 * 2);

    QTest::mouseClick(control<QToolButton>("SpeedButton18"), Qt::LeftButton); // cancelled
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace
} // namespace morvi
