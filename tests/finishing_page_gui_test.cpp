// The page "Создание и редактирование" as the user works it: "Создать", the
// guard of every command, the viewer (reduced and 1:1, scroll bars, "C", the
// mouse mapping up to its last row and column), fill and a correction path
// drawn with the mouse, "Undo", and the ink colour.
#include "editor/finishing_page.h"
#include "editor/imprint_group.h"
#include "editor/seal_viewer.h"
#include "editor/up_down.h"
#include "model/temp_files.h"
#include "platform/raster.h"
#include "support/editor_fixture.h"
#include "support/seal_images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <set>

namespace morvi {
namespace {

using testing_support::at;
using testing_support::EditorFixture;

// Works the window through its named controls, then checks the commands object and the state for
// the result, and the picture and widgets for what is shown.
class FinishingPageTest : public EditorFixture {
  protected:
    // The base sets up window, so it goes first. isVisible() is true only when the widget and all
    // its parents are shown, so without show() and the right notebook page the checks for a
    // visible control would fail.
    void SetUp() override {
        EditorFixture::SetUp();
        window->show();
        window->notebook().setCurrentWidget(&page());
    }

    FinishingPage& page() { return window->finishingPage(); }
    FinishingCommands& commands() { return page().commands(); }
    SealViewer& viewer() { return page().viewer(); }
    QWidget* image() { return control<QWidget>("Image5"); }
    QString status() { return window->statusBar()->currentMessage(); }

    // "Создать" at resolution n, typed into its field.
    void create(int n) {
        // Setting the text is enough to move the design's resolution. n has to lie in the field's
        // range, since larger values are brought back to 2800.
        field("Edit13")->setText(QString::number(n));
        clickTool("SpeedButton3");
        ASSERT_TRUE(commands().sealCreated());
    }

    // The final bitmap replaced by a white one with a one-pixel ink line on row y.
    void lineBitmap(int n, int y) {
        QImage bitmap = testing_support::white(n, n, raster::kFinalBitmapFormat);
        // The end point x = n lies one past the last column n - 1, so the line has the full width
        // whether or not its end is drawn.
        raster::drawLine(bitmap, {0, y}, {n, y}, 0);
        commands().setBitmap(bitmap);
    }

    // Index 1 makes a click fill, and index 2 makes a drag draw a correction path.
    void chooseClickMode(int index) { control<QComboBox>("ComboBox2")->setCurrentIndex(index); }
};

TEST_F(FinishingPageTest, BeforeTheFirstSealEveryCommandAsksForOne) {
    EXPECT_FALSE(image()->isVisible());
    EXPECT_FALSE(control<QWidget>("SpeedButton17")->isVisible());
    EXPECT_FALSE(control<QWidget>("SpeedButton32")->isVisible());

    // Angle 0: the rotation does nothing at all, not even the message.
    clickTool("SpeedButton30");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The angle has to be other than 0 from here on, or SpeedButton30 would return before the
    // guard and the loop would miss its message.
    field("Edit14")->setText("15");

    const char* buttons[] = {"SpeedButton30", "SpeedButton34", "SpeedButton40", "SpeedButton19",
                             "SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton23",
                             "SpeedButton24", "SpeedButton25", "SpeedButton26", "SpeedButton27",
                             "SpeedButton31"};
    for (const char* name : buttons) {
        dialogs.messages.clear();
        click(name);
        EXPECT_EQ(dialogs.messages, QStringList{"Создайте печать!"}) << name;
    }
    EXPECT_EQ(commands().undoCount(), 0);
    EXPECT_FALSE(control<QWidget>("SpeedButton32")->isVisible());
}

TEST_F(FinishingPageTest, StartUpValuesOfTheControls) {
    EXPECT_EQ(field("Edit13")->text(), "1000");
    EXPECT_EQ(field("Edit14")->text(), "0");
    EXPECT_EQ(field("Edit17")->text(), "1000");
    EXPECT_EQ(field("Edit18")->text(), "3");
    EXPECT_EQ(control<UpDown>("UpDown22")->position(), 1000);
    EXPECT_EQ(control<UpDown>("UpDown40")->position(), 1000);
    EXPECT_EQ(control<UpDown>("UpDown41")->position(), 3);
    EXPECT_TRUE(control<QToolButton>("SpeedButton28")->isChecked());
    EXPECT_FALSE(control<QToolButton>("SpeedButton29")->isChecked());
    EXPECT_EQ(control<QComboBox>("ComboBox2")->currentText(), "Нет");
    for (const char* name : {"TrackBar2", "TrackBar3", "TrackBar4"})
        EXPECT_EQ(control<QSlider>(name)->value(), 0) << name;
    EXPECT_EQ(state->inkColour, 0);
}

TEST_F(FinishingPageTest, CreateShowsTheViewerWithCentredScrollPositions) {
    create(250);
    EXPECT_TRUE(image()->isVisible());
    EXPECT_TRUE(control<QWidget>("SpeedButton17")->isVisible());
    EXPECT_FALSE(control<QWidget>("ScrollBar1")->isVisible()) << "only while zoomed";
    EXPECT_EQ(commands().bitmap().size(), QSize(250, 250));
    for (const char* name : {"ScrollBar1", "ScrollBar2"}) {
        auto* bar = control<QScrollBar>(name);
        EXPECT_EQ(bar->minimum(), 0);
        // The zoomed view shows 200 pixels each way, so its top left corner can move from 0 to 250
        // - 200 = 50, and the centre is half of that, 25.
        EXPECT_EQ(bar->maximum(), 50);
        EXPECT_EQ(bar->value(), 25);
    }
    EXPECT_NE(testing_support::inkBox(viewer().picture()), QRect()) << "the seal is shown";
    EXPECT_TRUE(status().isEmpty());
}

TEST_F(FinishingPageTest, ResolutionFieldAndStepperFollowEachOther) {
    QLineEdit* edit = field("Edit13");
    auto* upDown = control<UpDown>("UpDown22");
    edit->setText("5000");
    EXPECT_EQ(upDown->position(), 2800) << "brought to the nearer bound";
    // Text that is no number raises one error and leaves the position at its last value, 2800. The
    // count of 1 also shows that the out-of-range 5000 was corrected without an error.
    edit->setText("abc");
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(upDown->position(), 2800);
    edit->setText("300");
    // The arrow moves the position, and the field and state->controls.resolutionPx follow, so all
    // of them hold 301 before the seal is rendered at that size.
    QTest::mouseClick(upDown->upArrow(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "301");
    EXPECT_EQ(state->controls.resolutionPx, 301);
    clickTool("SpeedButton3");
    EXPECT_EQ(commands().bitmap().width(), 301);
}

// The resolution is one value of the design, which the field and the up-down
// show: "Создать" takes it from there, as a read design leaves it.
TEST_F(FinishingPageTest, CreateTakesTheDesignsResolution) {
    // Written past the widgets: a value still standing in the field must not win over it, and
    // after the command the field and the up-down show 260 too.
    state->controls.resolutionPx = 260;
    clickTool("SpeedButton3");
    EXPECT_EQ(commands().bitmap().width(), 260);
    EXPECT_EQ(field("Edit13")->text(), "260");
    EXPECT_EQ(control<UpDown>("UpDown22")->position(), 260);
}

TEST_F(FinishingPageTest, CreateWithoutAnOutlineKeepsTheOldSeal) {
    create(250);
    clickTool("SpeedButton34");
    ASSERT_TRUE(control<QWidget>("SpeedButton32")->isVisible());
    const QImage negative = commands().bitmap();
    state->shapeKind = kShapeRectangle;
    state->shapeReady = false;
    // The refused command still empties the stack, so the page has to hide the undo button on
    // failure as well as on success.
    clickTool("SpeedButton3");
    EXPECT_EQ(dialogs.messages, QStringList{"Установите форму!"});
    EXPECT_FALSE(control<QWidget>("SpeedButton32")->isVisible());
    EXPECT_EQ(commands().undoCount(), 0);
    EXPECT_EQ(commands().bitmap(), negative);
    EXPECT_TRUE(image()->isVisible());
}

TEST_F(FinishingPageTest, ReducedViewKeepsAOnePixelLineAndZoomedViewCopiesOneToOne) {
    create(2800);
    lineBitmap(2800, 1405);
    viewer().showim();
    // A reference to the viewer's own image, so the checks further down see each later redraw
    // without fetching it again.
    const QImage& picture = viewer().picture();
    // 14 x 14 bitmap pixels per view pixel: row 1405 falls into view row 100.
    for (int x = 0; x < 200; ++x) EXPECT_EQ(at(picture, x, 100), 0) << x;
    // View row 99 covers bitmap rows 1386 to 1399, and row 100 covers 1400 to 1413. The one dark
    // row among those 14 has to win over the white ones, or thin lines would vanish in the reduced
    // view.
    EXPECT_EQ(at(picture, 10, 99), kWhite);
    // Index 200 is the row and column beyond the 200 x 200 view pixels that carry the seal, and it
    // stays white.
    for (int i = 0; i <= 200; ++i) {
        EXPECT_EQ(at(picture, 200, i), kWhite);
        EXPECT_EQ(at(picture, i, 200), kWhite);
    }

    // Zoomed: the window starts at (1300, 1300), so the line is view row 105.
    clickTool("SpeedButton17");
    EXPECT_TRUE(control<QWidget>("ScrollBar1")->isVisible());
    EXPECT_TRUE(control<QWidget>("ScrollBar2")->isVisible());
    EXPECT_TRUE(control<QWidget>("SpeedButton15")->isVisible());
    EXPECT_TRUE(state->controls.viewerOneToOne);
    for (int x = 0; x < 200; ++x) EXPECT_EQ(at(picture, x, 105), 0) << x;
    EXPECT_EQ(at(picture, 0, 104), kWhite);
    // From 1400 on, the line at 1405 shows in view row 5, and view row 105 is now bitmap row 1505,
    // which is white.
    control<QScrollBar>("ScrollBar2")->setValue(1400);
    EXPECT_EQ(at(picture, 50, 5), 0) << "scrolling redraws the view";
    EXPECT_EQ(at(picture, 50, 105), kWhite);

    clickTool("SpeedButton17");
    EXPECT_FALSE(control<QWidget>("ScrollBar1")->isVisible());
    EXPECT_EQ(control<QScrollBar>("ScrollBar2")->value(), 1400) << "positions stay while off";
}

TEST_F(FinishingPageTest, CentreButtonCentresTheZoomedWindow) {
    create(1001);
    clickTool("SpeedButton17");
    control<QScrollBar>("ScrollBar1")->setValue(0);
    control<QScrollBar>("ScrollBar2")->setValue(801);
    clickTool("SpeedButton15");
    // The scroll range is 1001 - 200 = 801, and half of it rounds down to 400.
    EXPECT_EQ(control<QScrollBar>("ScrollBar1")->value(), 400);
    EXPECT_EQ(control<QScrollBar>("ScrollBar2")->value(), 400);
}

TEST_F(FinishingPageTest, MouseMappingReducedZoomedAndAtTheLastRowAndColumn) {
    create(1000);
    // The reduced mapping divides by 201, not 200, and rounds down: 100 * 1000 / 201 gives 497 and
    // 200 * 1000 / 201 gives 995.
    EXPECT_EQ(viewer().vtox(100), 497);
    EXPECT_EQ(viewer().vtoy(200), 995);
    clickTool("SpeedButton17");
    control<QScrollBar>("ScrollBar1")->setValue(400);
    // Zoomed, the scroll position is added to the view position: 400 + 100 = 500. At 800, the end
    // of the range, view pixel 200 maps to 1000 while the last column is 999, so the commands have
    // to cope with such a point.
    EXPECT_EQ(viewer().vtox(100), 500);
    control<QScrollBar>("ScrollBar1")->setValue(800);
    control<QScrollBar>("ScrollBar2")->setValue(800);
    EXPECT_EQ(viewer().vtox(200), 1000) << "one pixel past the bitmap";

    // A fill there takes its snapshot and changes nothing.
    chooseClickMode(1);
    const QImage before = commands().bitmap();
    QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(commands().undoCount(), 1);
    EXPECT_EQ(commands().bitmap(), before);
}

TEST_F(FinishingPageTest, FillPaintsTheClickedAreaInTheInkColour) {
    create(250);
    lineBitmap(250, 125);
    chooseClickMode(1);
    state->inkColour = makeTColor(0, 0, 255);
    // View point (10, 10) maps to 10 * 250 / 201 = 12 both ways, well above the line at row 125.
    // The fill has to reach row 124, stop at 125 and leave 126 white.
    QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(10, 10)); // above the line
    const QImage& bitmap = commands().bitmap();
    EXPECT_EQ(at(bitmap, 0, 0), makeTColor(0, 0, 255));
    EXPECT_EQ(at(bitmap, 0, 124), makeTColor(0, 0, 255));
    EXPECT_EQ(at(bitmap, 0, 125), 0);
    EXPECT_EQ(at(bitmap, 0, 126), kWhite);
    EXPECT_TRUE(control<QWidget>("SpeedButton32")->isVisible());
    EXPECT_EQ(at(viewer().picture(), 10, 10), makeTColor(0, 0, 255));
}

TEST_F(FinishingPageTest, ADrawnPathIsMarkedAndItsReleaseDrawsTheCorrections) {
    create(1000);
    chooseClickMode(2);
    field("Edit17")->setText("40");
    const QImage before = commands().bitmap();
    QTest::mousePress(image(), Qt::LeftButton, {}, QPoint(20, 30));
    // The press records the first point and the ten moves one each, eleven in all. The fifth move
    // ends at (45, 40), the pixel looked at for the red mark.
    for (int i = 1; i <= 10; ++i) QTest::mouseMove(image(), QPoint(20 + 5 * i, 30 + 2 * i));
    ASSERT_EQ(viewer().path().size(), 11u);
    // The path is kept in bitmap coordinates: view point (20, 30) becomes (99, 149).
    EXPECT_EQ(viewer().path().front(), QPoint(20 * 1000 / 201, 30 * 1000 / 201));
    EXPECT_EQ(at(viewer().picture(), 45, 40), makeTColor(255, 0, 0)) << "marked in red";
    // The release runs the whole path as one command, which is why a single snapshot is counted;
    // afterwards the path is empty and the view is redrawn without the marks.
    QTest::mouseRelease(image(), Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_TRUE(viewer().path().empty());
    EXPECT_EQ(commands().undoCount(), 1);
    EXPECT_NE(commands().bitmap(), before);
    EXPECT_EQ(status(), QStringLiteral("Размытие: 100%")) << "the last progress text stays";
    EXPECT_NE(at(viewer().picture(), 45, 40), makeTColor(255, 0, 0)) << "marks vanish";
}

TEST_F(FinishingPageTest, ReleaseWithoutARecordedPointChangesNothing) {
    create(250);
    chooseClickMode(2);
    const QImage before = commands().bitmap();
    // A press with Shift records nothing; so does the right button.
    QTest::mousePress(image(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 30));
    QTest::mouseRelease(image(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 30));
    QTest::mouseClick(image(), Qt::RightButton, {}, QPoint(20, 30));
    EXPECT_EQ(commands().undoCount(), 0);
    EXPECT_EQ(commands().bitmap(), before);
}

TEST_F(FinishingPageTest, APathKeepsItsFirstPointsAndAlwaysTheLatest) {
    create(1000);
    // Points run row by row over the 201 x 201 view, five more than the path can hold. Once it is
    // full, each new point overwrites the last entry, so back() is point kMaxPathPoints + 4 while
    // entry kMaxPathPoints - 2 is still the one first put there.
    for (int i = 0; i < SealViewer::kMaxPathPoints + 5; ++i)
        viewer().recordPoint(QPoint(i % 201, i / 201 % 201));
    const auto& path = viewer().path();
    ASSERT_EQ(path.size(), size_t{SealViewer::kMaxPathPoints});
    const int last = SealViewer::kMaxPathPoints + 4;
    EXPECT_EQ(path.back(), QPoint(viewer().vtox(last % 201), viewer().vtoy(last / 201 % 201)));
    const int kept = SealViewer::kMaxPathPoints - 2;
    EXPECT_EQ(path[kept], QPoint(viewer().vtox(kept % 201), viewer().vtoy(kept / 201 % 201)));
}

TEST_F(FinishingPageTest, ThreeEffectsThenThreeUndosRestoreTheSealAndHideTheButton) {
    create(300);
    std::vector<QImage> steps{commands().bitmap()};
    field("Edit14")->setText("90");
    clickTool("SpeedButton30");
    steps.push_back(commands().bitmap());
    clickTool("SpeedButton34");
    steps.push_back(commands().bitmap());
    clickTool("SpeedButton40");
    ASSERT_EQ(commands().undoCount(), 3);
    auto* undo = control<QToolButton>("SpeedButton32");
    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(undo->isVisible()) << k;
        QTest::mouseClick(undo, Qt::LeftButton);
        EXPECT_EQ(commands().bitmap(), steps[static_cast<size_t>(k)]) << k;
    }
    EXPECT_FALSE(undo->isVisible());

    // "Создать" again empties a stack at once, files included.
    clickTool("SpeedButton34");
    clickTool("SpeedButton40");
    clickTool("SpeedButton3");
    EXPECT_EQ(commands().undoCount(), 0);
    EXPECT_FALSE(QFile::exists(window->tempFolder().file(undoFileName(1))));
    EXPECT_FALSE(undo->isVisible());
}

TEST_F(FinishingPageTest, RotationWritesTheAngleBackAndDirectionsAimAtTheirTargets) {
    create(250);
    // 400 is above the range, so 360 is written back. A full turn is not 0, so it still takes a
    // snapshot, the first of the two counted below.
    field("Edit14")->setText("400");
    clickTool("SpeedButton30");
    EXPECT_EQ(field("Edit14")->text(), "360");
    field("Edit17")->setText("1");
    clickTool("SpeedButton29"); // "Неточность"
    EXPECT_FALSE(state->correctionBlur);
    clickTool("SpeedButton23");
    EXPECT_EQ(commands().undoCount(), 2);
    clickTool("SpeedButton28");
    EXPECT_TRUE(state->correctionBlur);
    clickTool("SpeedButton31");
    EXPECT_EQ(commands().undoCount(), 3) << "both passes under one snapshot";
    EXPECT_TRUE(status().isEmpty());
}

// What the status bar shows each time it is painted.
class StatusPaints : public QObject {
  public:
    // The filter sees the bar's events before the bar does. Qt drops it when this object is
    // destroyed, so a new one can be made for each round.
    explicit StatusPaints(QStatusBar* bar) : bar_(bar) { bar->installEventFilter(this); }
    QStringList texts;

    // The tens of percent (0 .. 9) painted with `prefix` + percentage + "%".
    std::set<int> tensPainted(const QString& prefix) const {
        // "Негатив: 47%" with its prefix and percent sign cut off gives 47, hence ten 4; 100 would
        // give 10 and is put with 9. Texts with another prefix are passed over.
        std::set<int> tens;
        for (const QString& t : texts)
            if (t.startsWith(prefix) && t.endsWith('%'))
                tens.insert(std::min(t.mid(prefix.size()).chopped(1).toInt() / 10, 9));
        return tens;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Takes the message at the moment of painting, so a text that was set and replaced without
        // a paint in between does not get into the list.
        if (watched == bar_ && event->type() == QEvent::Paint) texts << bar_->currentMessage();
        return false;
    }

  private:
    QStatusBar* bar_;
};

// A long command keeps its progress in sight: the status bar is painted while
// the command runs (nothing else gets a turn, the command being one call), at
// least once for every ten percent.
TEST_F(FinishingPageTest, LongCommandsPaintTheirProgressWhileTheyRun) {
    control<QCheckBox>("CheckBox1")->setChecked(true); // a frame of pictures reports progress
    create(250);
    field("Edit14")->setText("360");
    control<QCheckBox>("CheckBox17")->setChecked(true);
    field("Edit17")->setText("1000");
    struct Case {
        const char* button;
        const char* prefix;
    };
    const Case cases[] = {
        {"SpeedButton3", "Наложение рамки: "}, {"SpeedButton30", "Поворот печати: "},
        {"SpeedButton34", "Негатив: "},        {"SpeedButton40", "Зеркало: "},
        {"SpeedButton23", "Размытие: "},
    };
    auto* bar = control<QStatusBar>("StatusBar1");
    for (const Case& c : cases) {
        QCoreApplication::processEvents(); // nothing left over to paint
        StatusPaints paints(bar);
        // click() runs the command before it returns, and the test processes no events before it
        // evaluates the texts, so only paints made during the command count.
        control<QToolButton>(c.button)->click();
        const std::set<int> tens = paints.tensPainted(QString::fromUtf8(c.prefix));
        EXPECT_EQ(tens, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
            << c.button << ": " << paints.texts.join(" | ").toStdString();
    }
}

TEST_F(FinishingPageTest, ColourDialogSetsTheSlidersOneByOne) {
    // A single answer is queued, so the second click below finds none and stands for a cancelled
    // dialog.
    dialogs.colourAnswers.push_back(makeTColor(18, 52, 86));
    clickTool("SpeedButton33");
    EXPECT_EQ(control<QSlider>("TrackBar2")->value(), 18);
    EXPECT_EQ(control<QSlider>("TrackBar3")->value(), 52);
    EXPECT_EQ(control<QSlider>("TrackBar4")->value(), 86);
    // Red is the lowest byte, then green, then blue: 18 + 13312 + 5636096 = 5649426.
    EXPECT_EQ(state->inkColour, 18 + 52 * 256 + 86 * 65536);
    EXPECT_EQ(status(), QStringLiteral("R: 18, G: 52, B: 86"));
    EXPECT_TRUE(window->redrawDelay().firstStageRunning()) << "the preview follows after the delay";

    // A cancelled dialog changes nothing.
    clickTool("SpeedButton33");
    EXPECT_EQ(state->inkColour, 18 + 52 * 256 + 86 * 65536);
}

} // namespace
} // namespace morvi
