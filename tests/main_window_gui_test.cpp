// The main window as the user finds it after start-up, its frame (tool bar,
// menus, notebook, status bar), the about box and closing.
#include "editor/about_box.h"
#include "editor/preview_window.h"
#include "editor/sheet_group.h"
#include "model/builtin_pictures.h"
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "model/temp_files.h"
#include "support/editor_fixture.h"
#include "support/process_mark.h"
#include "support/special_files.h"
#include "support/stand_in_programs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::eventually;
using testing_support::eventuallyEqual;
using testing_support::ProcessMark;
using testing_support::readAll;
using testing_support::RecordingDialogs;
using testing_support::StandInPrograms;
using testing_support::writeFile;

// Drives a complete main window through its widgets and checks what the user would see or find on
// disk: captions, signals, dialogs, files and started processes. A test finds widgets by object
// name, clicks or triggers them, then reads the window, the seal state or the dialogs that the
// fixture records. Where start-up itself is under test, the files are written to a folder first
// and makeWindow is called afterwards, because the window picks them up while it is being built.
class MainWindowTest : public EditorFixture {};

TEST_F(MainWindowTest, FrameHasTitleNotebookPagesAndStatusBar) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvi 0.84"));
    QTabWidget& notebook = window->notebook();
    EXPECT_EQ(notebook.objectName(), QStringLiteral("TabbedNotebook1"));
    const QStringList captions{QStringLiteral("Строки"), QStringLiteral("Параметры строк"),
                               QStringLiteral("Центр"), QStringLiteral("Форма"),
                               QStringLiteral("Создание и редактирование")};
    // The loop runs over the expected captions alone, so an additional page would go unnoticed
    // without this count. A missing page ends the test here.
    ASSERT_EQ(notebook.count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) EXPECT_EQ(notebook.tabText(i), captions[i]);
    EXPECT_EQ(notebook.currentIndex(), 0);
    EXPECT_EQ(window->statusBar()->objectName(), QStringLiteral("StatusBar1"));
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(control<QLabel>("vers")->text(), QStringLiteral("0.84"));
}

TEST_F(MainWindowTest, ToolBarButtonsCarryTheirHints) {
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {
        {"SpeedButton41", "Создать новую печать"},
        {"SpeedButton39", "Открыть параметры печати"},
        {"SpeedButton36", "Сохранить параметры печати"},
        {"SpeedButton37", "Сохранить рисунок печати"},
        {"SpeedButton38", "Распечатать"},
        {"SpeedButton35", "Предварительный просмотр"},
        {"SpeedButton42", "Вставить печать в документ MS Word"},
    };
    // Qt layouts place their children when the window is shown, so the x positions are compared
    // only after this.
    window->show();
    QWidget* previous = nullptr;
    for (const auto& b : buttons) {
        auto* button = control<QToolButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        // Left to right in the order of the table.
        if (previous != nullptr) {
            // The comparison is strict, so two buttons at the same position fail as well. x() is
            // relative to the parent widget, which means the order is meaningful only while the
            // buttons share one parent.
            EXPECT_LT(previous->x(), button->x()) << b.name;
        }
        previous = button;
    }
    EXPECT_TRUE(control<QToolButton>("SpeedButton35")->isCheckable());
    EXPECT_EQ(control<QToolButton>("SpeedButton42")->text(), QStringLiteral("W"));
}

TEST_F(MainWindowTest, MenusListTheirItemsInOrder) {
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Файл"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Помощь"));
    QStringList fileItems, helpItems;
    // Name and caption are joined so that one list comparison checks identity, text and order
    // together. A separator without name or text would add a bare "=" entry and fail the
    // comparison.
    for (QAction* a : menus[0]->menu()->actions()) fileItems << a->objectName() + "=" + a->text();
    for (QAction* a : menus[1]->menu()->actions()) helpItems << a->objectName() + "=" + a->text();
    EXPECT_EQ(fileItems,
              (QStringList{"N5=Создать новую печать", "N1=Сохранить параметры",
                           "N3=Открыть параметры", "N2=Сохранить рисунок печати", "N6=Выход"}));
    EXPECT_EQ(helpItems, (QStringList{"N9=Документация", "N10=О программе"}));
}

// Each command is requested twice, once by a tool bar click and once by its menu action, so each
// counter must end at 2. A route that is not connected leaves it at 1, and a signal emitted twice
// for one request pushes it to 3.
TEST_F(MainWindowTest, ToolBarButtonAndMenuItemRequestTheSameCommand) {
    int newSeal = 0, open = 0, save = 0, picture = 0;
    // The connections have no context object and last as long as the window, while the counters
    // they capture by reference are locals. The signals must therefore not be emitted once the
    // test body has ended.
    QObject::connect(window.get(), &MainWindow::newSealRequested, [&] { ++newSeal; });
    QObject::connect(window.get(), &MainWindow::openRequested, [&] { ++open; });
    QObject::connect(window.get(), &MainWindow::saveRequested, [&] { ++save; });
    QObject::connect(window.get(), &MainWindow::savePictureRequested, [&] { ++picture; });
    QTest::mouseClick(control<QToolButton>("SpeedButton41"), Qt::LeftButton);
    window->findChild<QAction*>("N5")->trigger();
    QTest::mouseClick(control<QToolButton>("SpeedButton39"), Qt::LeftButton);
    window->findChild<QAction*>("N3")->trigger();
    QTest::mouseClick(control<QToolButton>("SpeedButton36"), Qt::LeftButton);
    window->findChild<QAction*>("N1")->trigger();
    QTest::mouseClick(control<QToolButton>("SpeedButton37"), Qt::LeftButton);
    window->findChild<QAction*>("N2")->trigger();
    EXPECT_EQ(newSeal, 2);
    EXPECT_EQ(open, 2);
    EXPECT_EQ(save, 2);
    EXPECT_EQ(picture, 2);
}

TEST_F(MainWindowTest, ChangingPagesSetsNotOnTextPageAndClearsTheStatusBar) {
    // The message is set so that the empty status bar below proves the page change cleared it. It
    // has to be set again before the second change, because the first one has already removed it.
    window->context().showStatus(QStringLiteral("Координаты"));
    window->notebook().setCurrentIndex(2);
    EXPECT_TRUE(window->editorState().notOnTextPage);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    window->context().showStatus(QStringLiteral("Координаты"));
    // Going back to page 0 counts as a change only because page 2 was opened before. Setting the
    // index that is already current makes QTabWidget emit nothing.
    window->notebook().setCurrentIndex(0);
    EXPECT_FALSE(window->editorState().notOnTextPage);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, WindowKeepsItsSize) {
    window->show();
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainWindowTest, AboutBoxShowsTitleCentredOverTheMainWindowAndHidesOnClick) {
    window->show();
    // Moves the window off its start-up position, so that a box centred on the screen instead of
    // on the window does not pass by coincidence.
    window->move(100, 80);
    AboutBox& about = window->aboutBox();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(about.title(), QStringLiteral("Morvi 0.84"));
    window->findChild<QAction*>("N10")->trigger();
    ASSERT_TRUE(about.isVisible());
    const QRect main = window->frameGeometry();
    // The difference of the two widths is halved as an integer, frames included. With the main
    // window at x 100 and 801 wide and a box 300 wide, the box belongs at 100 + 501 / 2 = 350.
    // Code that halves each width separately would give 100 + 400 - 150 = 350 here but can differ
    // by a pixel for other sizes.
    EXPECT_EQ(about.frameGeometry().x(),
              main.x() + (main.width() - about.frameGeometry().width()) / 2);
    EXPECT_EQ(about.frameGeometry().y(),
              main.y() + (main.height() - about.frameGeometry().height()) / 2);
    QTest::mouseClick(about.findChild<QLabel*>("Label1"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    // The same box object is shown again, so the reference taken above stays usable for the second
    // label.
    window->findChild<QAction*>("N10")->trigger();
    QTest::mouseClick(about.findChild<QLabel*>("Label3"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(MainWindowTest, AboutBoxLinksOpenMailAndWebAddresses) {
    QStringList opened;
    QObject::connect(&window->aboutBox(), &AboutBox::linkOpened,
                     [&](const QString& address) { opened << address; });
    window->findChild<QAction*>("N10")->trigger();
    AboutBox& about = window->aboutBox();
    // Clicking a contact line does nothing; the links open their address.
    QTest::mouseClick(about.findChild<QLabel*>("Label2"), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    // Unlike Label1 and Label3 in the previous test, a click on this label must leave the box
    // open.
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(about.findChild<QLabel*>("Label4"), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QLabel*>("Label5"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    // The addresses are recorded in the order of the clicks, so the first one belongs to Label4,
    // the mail line.
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(about.findChild<QLabel*>("Label4")->text().startsWith("E-mail: "));
    EXPECT_TRUE(about.findChild<QLabel*>("Label5")->text().startsWith("Page: "));
}

TEST_F(MainWindowTest, HelpOpensThePageFoundOrSaysThatThereIsNone) {
    // A stand-in plays the desktop's opener and its browser.
    StandInPrograms programs;
    const QString handedOver = programs.filePath(QStringLiteral("handed-over"));
    ASSERT_TRUE(programs.add(QStringLiteral("xdg-open"),
                             "printf '%s' \"$1\" > '" + QFile::encodeName(handedOver) + "'"));
    // Neither the (empty) working folder nor the tests' folder has the page.
    window->findChild<QAction*>("N9")->trigger();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Справка не найдена: файла «documentation.htm» нет ни в "
                                         "рабочей папке, ни в папке программы.")});
    EXPECT_TRUE(window->findChildren<QProcess*>().isEmpty()) << "an opener was started";

    const QString page = QDir(emptyFolder.path()).filePath(QStringLiteral("documentation.htm"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Morvi</body></html>");
    // The page must be closed, and so flushed to disk, before help is requested again.
    file.close();
    window->findChild<QAction*>("N9")->trigger();
    // The opener is a separate process that writes its file in its own time, so the result is
    // polled for instead of being read once.
    EXPECT_TRUE(eventuallyEqual([&] { return QFile::decodeName(readAll(handedOver)); },
                                QFileInfo(page).absoluteFilePath()));
    EXPECT_TRUE(eventually([&] { return window->findChildren<QProcess*>().isEmpty(); }))
        << "the opener's answer never came";
    // The single message is the one from the first attempt, so finding the page added none.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(MainWindowTest, WithoutRusgerbAllFiveSlotsHoldTheBuiltInCoatOfArms) {
    const QImage builtIn = builtinCoatOfArms();
    for (int p = 1; p <= kCentrePicCount; ++p) {
        EXPECT_EQ(state->centrePicBitmap[p].size(), builtIn.size()) << p;
        // QImage's comparison is false for images of different formats, so both sides are brought
        // to RGB32 and only the colours count.
        EXPECT_EQ(state->centrePicBitmap[p].convertToFormat(QImage::Format_RGB32),
                  builtIn.convertToFormat(QImage::Format_RGB32))
            << p;
    }
    EXPECT_TRUE(state->centrePicShown[1]);
    for (int p = 2; p <= kCentrePicCount; ++p) EXPECT_FALSE(state->centrePicShown[p]) << p;
}

// A pixel turns to ink as soon as one channel is 128 or less, and stays white only if all three
// are above. Thus (128, 255, 255) gives ink and (129, 129, 129) gives white, which pins the
// threshold from both sides.
TEST_F(MainWindowTest, ColourRusgerbBecomesABlackMaskAtThreshold128) {
    QTemporaryDir folder;
    QImage arms(4, 1, QImage::Format_RGB32);
    arms.setPixel(0, 0, qRgb(128, 255, 255)); // one channel at 128: ink
    arms.setPixel(1, 0, qRgb(129, 129, 129)); // all above: white
    arms.setPixel(2, 0, qRgb(255, 255, 0));   // blue 0: ink
    arms.setPixel(3, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(arms.save(folder.filePath("rusgerb.bmp"), "BMP"));
    makeWindow(folder.path());
    for (int p = 1; p <= kCentrePicCount; ++p) {
        const QImage& mask = state->centrePicBitmap[p];
        // Stops before the pixel reads below, which need an image four pixels wide.
        ASSERT_EQ(mask.size(), QSize(4, 1)) << p;
        EXPECT_EQ(mask.format(), QImage::Format_Mono);
        EXPECT_EQ(fromQRgb(mask.pixel(0, 0)), 0);
        EXPECT_EQ(fromQRgb(mask.pixel(1, 0)), kWhite);
        EXPECT_EQ(fromQRgb(mask.pixel(2, 0)), 0);
        EXPECT_EQ(fromQRgb(mask.pixel(3, 0)), kWhite);
    }
}

TEST_F(MainWindowTest, UnreadableRusgerbKeepsTheBuiltInCoatOfArmsSilently) {
    QTemporaryDir folder;
    QFile broken(folder.filePath("rusgerb.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The content begins with the BMP signature "BM" but has no valid header after it, so a check
    // of the signature alone would not reject it.
    broken.write("BM but not a picture");
    broken.close();
    makeWindow(folder.path());
    EXPECT_EQ(state->centrePicBitmap[1].size(), builtinCoatOfArms().size());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A "rusgerb.bmp" that is a named pipe nobody writes to used to hold the
// start-up for ever.
TEST_F(MainWindowTest, RusgerbThatIsAPipeIsSkippedSilentlyAtOnce) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath("rusgerb.bmp");
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    // Has to be armed before the window is built: opening a named pipe for reading normally blocks
    // until a writer appears, and the test could then not go on by itself.
    testing_support::FifoWatchdog watchdog(fifo);
    makeWindow(folder.path());
    EXPECT_FALSE(watchdog.stop());
    for (int p = 1; p <= kCentrePicCount; ++p)
        EXPECT_EQ(state->centrePicBitmap[p], builtinCoatOfArms());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainWindowTest, StartUpCentresTheWindowOnTheScreen) {
    const QRect screen = window->screen()->geometry();
    const QRect frame = window->frameGeometry();
    // Screen and frame are halved separately here, unlike in the about box test. For a screen 1366
    // wide and a frame 801 wide this gives 683 - 400 = 283, whereas halving the difference would
    // give 282.
    EXPECT_EQ(frame.x(), screen.width() / 2 - frame.width() / 2);
    EXPECT_EQ(frame.y(), screen.height() / 2 - frame.height() / 2);
}

TEST_F(MainWindowTest, StartUpArmsTheDelayAndShowsTheTextPage) {
    // Read straight after start-up, without waiting for the delay, since the first stage is
    // expected to be still running.
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    EXPECT_FALSE(window->redrawDelay().secondStageRunning());
    EXPECT_EQ(window->notebook().currentIndex(), 0);
    EXPECT_FALSE(window->editorState().autoPreview);
    EXPECT_FALSE(window->previewWindow().isVisible());
    EXPECT_FALSE(window->aboutBox().isVisible());
    EXPECT_TRUE(state->shapeReady);
    EXPECT_EQ(state->cornerCount, 3);
    EXPECT_EQ(state->sealSizeMm, 40);
}

TEST_F(MainWindowTest, StartUpWritesTheNewSealFileInAPrivateFolder) {
    const QString folder = window->tempFolder().path();
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(folder.startsWith(QDir::tempPath() + "/"));
    // The two checks above would also accept the system's temporary folder itself with a slash
    // added, such as "/tmp/". Comparing canonical paths, which drop the final slash and resolve
    // links, proves that the folder is a separate one.
    EXPECT_NE(QDir(folder).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    QString error;
    const auto record = loadParameterFile(window->tempFolder().file(kNewSealFile), &error);
    ASSERT_TRUE(record.has_value()) << error.toStdString();
    // The record is applied to a fresh state, so the values compared below do not come from the
    // window's own state.
    SealState fromFile;
    StoredRenderValues render;
    applyRecordToState(*record, fromFile, render);
    EXPECT_EQ(fromFile.shapeKind, kShapeCircle);
    EXPECT_EQ(fromFile.sideCount, 0);
    EXPECT_DOUBLE_EQ(fromFile.radius, 19.0);
    EXPECT_DOUBLE_EQ(fromFile.frameLine1, 0.4);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MainWindowTest, TwoRunningProgramsKeepTheirOwnNewSealFiles) {
    // Dialogs and state are declared before the second window, so they are destroyed after it.
    RecordingDialogs otherDialogs;
    SealState otherState;
    otherState.radius = 7; // a different design
    MainWindow other(otherState, otherDialogs, random);
    EXPECT_NE(other.tempFolder().path(), window->tempFolder().path());
    // Both files are looked up while both windows are alive, because closing a window erases its
    // temporary files.
    EXPECT_TRUE(QFile::exists(window->tempFolder().file(kNewSealFile)));
    EXPECT_TRUE(QFile::exists(other.tempFolder().file(kNewSealFile)));
}

TEST_F(MainWindowTest, ClosingErasesTheTemporaryFilesWithoutAsking) {
    // The path is copied now because the folder is gone by the time it is checked. It ends in a
    // slash, so file names can be appended to it directly.
    const QString folder = window->tempFolder().path();
    // Start-up writes only the new seal file in this test's checks, so the transfer file is
    // created by hand, to see that closing removes it too.
    QFile transfer(window->tempFolder().file(kTransferFile));
    ASSERT_TRUE(transfer.open(QIODevice::WriteOnly));
    transfer.close();
    window->show();
    window->findChild<QAction*>("N6")->trigger(); // "Выход"
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(folder + kNewSealFile));
    EXPECT_FALSE(QFile::exists(folder + kTransferFile));
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The program is closed while the desktop's opener of the help page or of
// the word-processor document still runs the application it started, as
// xdg-open does without a desktop session. The opener ends and its process
// object goes with the window; the application stays with its file.
TEST_F(MainWindowTest, ClosingEndsTheOpenersButNotTheApplicationsTheyStarted) {
    const struct {
        const char* name;
        bool document; // "Вставить в Word" after "Создать"; otherwise "Документация"
    } cases[] = {{"Документация", false}, {"Вставить в Word", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round destroys its window at the end, so the next one needs a new window.
        makeWindow();
        // Taken before anything is started, so that the processes of this round can be told from
        // earlier ones.
        const ProcessMark mark;
        StandInPrograms programs;
        const QString application = programs.filePath(QStringLiteral("application.pid"));
        // The script starts a long sleep as the application, writes its process id to the file and
        // then waits for it. The wait keeps the opener itself running, so both processes exist
        // when the window is closed.
        ASSERT_TRUE(programs.add(QStringLiteral("xdg-open"), "sleep 600 &\necho $! > '" +
                                                                 QFile::encodeName(application) +
                                                                 "'\nwait $!"));
        // A QPointer becomes null when its object is destroyed, so it can be checked safely after
        // the window is gone.
        QPointer<QProcess> opener;
        if (c.document) {
            // A small picture is enough here and keeps the creation short. The seal has to be
            // created before SpeedButton43 is clicked.
            field("Edit13")->setText(QStringLiteral("250"));
            clickTool("SpeedButton3"); // Создать
            DeliveryCommands& commands = window->sheetGroup().commands();
            commands.setDocumentFolder(files.path());
            clickTool("SpeedButton43");
            opener = commands.desktopOpener().findChild<QProcess*>();
        } else {
            ASSERT_TRUE(writeFile(emptyFolder.filePath(QStringLiteral("documentation.htm")),
                                  "<html></html>"));
            window->findChild<QAction*>("N9")->trigger();
            opener = window->findChild<QProcess*>();
        }
        ASSERT_FALSE(opener.isNull()) << "no opener started";
        // echo ends the process id with a newline, so waiting for it ensures that the whole number
        // has been written before it is parsed.
        ASSERT_TRUE(eventually([&] { return readAll(application).endsWith('\n'); }))
            << "the application did not start";
        // The id must be read now: QProcess reports 0 once the process has ended, and the object
        // itself goes with the window.
        const qint64 openerPid = opener->processId();
        const qint64 applicationPid = readAll(application).trimmed().toLongLong();

        window->findChild<QAction*>("N6")->trigger(); // "Выход"
        window.reset();                               // and the program ends

        EXPECT_TRUE(opener.isNull()) << "the opener's process object is left";
        EXPECT_TRUE(ProcessMark::hasEnded(openerPid)) << "the opener still runs";
        // The list must hold exactly this one id, which checks both that the application survived
        // and that nothing else was left running.
        EXPECT_EQ(mark.running(), QList<qint64>{applicationPid})
            << "the application was taken down, or something else runs";
        // The surviving sleep would otherwise run on for up to ten minutes after the test.
        mark.endRunning();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    }
}

} // namespace
} // namespace morvi
