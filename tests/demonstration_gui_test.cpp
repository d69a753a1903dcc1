/*
 * Exercises recording a demonstration from editor input and playing one back from a file, with a
 * fake in place of the system input and dialogs that keep what they are told. A test usually
 * prepares a file in a temporary directory, calls chooseMode, which starts the tick timer, and
 * then reads the effects from the input log, the dialogs or the file. Where the number of ticks
 * matters, the timer is stopped after chooseMode and tick() is called by hand. A second timer, for
 * pauses, already runs from construction, so pause tests must first deal with that period.
 */
#include "editor/demonstration.h"
#include "platform/editor_keys.h"
#include "support/byte_list.h"
#include "support/fake_demo_input.h"
#include "support/files.h"
#include "support/recording_dialogs.h"
#include "support/waiting.h"
#include "support/widget_app.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace morvi;
using morvi::testing_support::byteList;
using morvi::testing_support::eventually;
using morvi::testing_support::FakeDemoInput;
using morvi::testing_support::RecordingDialogs;
using morvi::testing_support::writeFile;

namespace {

// Types text as the keyboard would, through the application's event filters.
void type(QWidget* widget, const QString& text) {
    // Qt's key codes for letters equal the upper-case character's Unicode value, so 'x' is sent as
    // key 0x58 while the event's text keeps the lower case.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Members are built in order of declaration, so demo must stay last: its initialiser uses window,
// input and dialogs. It is also destroyed first, while they still exist.
class DemonstrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("demo"));
        // Starts away from (0, 0), so that a move to the corner by tick() shows.
        window.move(200, 150);
    }
    void writeDemo(const QByteArray& content) { ASSERT_TRUE(writeFile(path, content)); }
    QByteArray demoFile() const {
        QFile f(path);
        // The marker keeps a file that cannot be opened apart from an empty one; at 12 bytes it
        // also fails both sizes the mode test accepts.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    QString path;
    QWidget window;
    FakeDemoInput input;
    RecordingDialogs dialogs;
    Demonstration demo{window, &input, QStringLiteral("нет X11"), dialogs};
};

struct ModeCase {
    const char* argument;
    bool demoBox;
    bool records;
    bool plays;
};

class DemonstrationMode : public DemonstrationTest,
                          public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DemonstrationMode, IsChosenByTheFirstArgumentOnce) {
    // One record of one byte is enough to tell the modes apart afterwards: size 0 means the file
    // was emptied, size 1 that it was left alone.
    writeDemo(demoCodeRecord(DemoCode::Click));
    const ModeCase& c = GetParam();
    demo.chooseMode(QString::fromUtf8(c.argument), c.demoBox, path);
    EXPECT_EQ(demo.recording(), c.records);
    EXPECT_EQ(demo.playing(), c.plays);
    EXPECT_EQ(demo.tickTimer().isActive(), c.records || c.plays);
    EXPECT_EQ(demo.tickTimer().interval(), 80);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // Recording empties the file; playing leaves it.
    EXPECT_EQ(demoFile().size(), c.records ? 0 : 1);

    // Shown again, the window starts nothing new.
    demo.chooseMode(QStringLiteral("demo"), true, path);
    // The second call asks for playback by both argument and box. For a case such as {"", false}
    // it would start playing if the first call, which chose no mode, did not already count as the
    // choice.
    EXPECT_EQ(demo.recording(), c.records);
    EXPECT_EQ(demo.playing(), c.plays);
}

// The argument must match exactly: other capitals or a trailing space choose nothing. The box
// starts playback when the argument is empty, but "rec" wins over a ticked box.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DemonstrationMode,
    ::testing::Values(ModeCase{"rec", false, true, false}, ModeCase{"demo", false, false, true},
                      ModeCase{"", false, false, false}, ModeCase{"Rec", false, false, false},
                      ModeCase{"DEMO", false, false, false}, ModeCase{"demo ", false, false, false},
                      ModeCase{"", true, false, true}, ModeCase{"rec", true, true, false}));

TEST_F(DemonstrationTest, StartsWithTimer4RunningItsFirstPeriod) {
    EXPECT_TRUE(demo.pauseTimer().isActive());
    EXPECT_EQ(demo.pauseTimer().interval(), 2000);
    EXPECT_FALSE(demo.tickTimer().isActive());
}

TEST_F(DemonstrationTest, WithoutTheSystemInputEachModeSaysSoOnce) {
    for (const char* argument : {"rec", "demo"}) {
        // A mode is chosen once per object, so each argument needs its own Demonstration, and its
        // own dialogs to count messages from zero.
        RecordingDialogs noInputDialogs;
        Demonstration noInput(window, nullptr, QStringLiteral("нет X11"), noInputDialogs);
        noInput.chooseMode(QString::fromUtf8(argument), false, path);
        EXPECT_FALSE(noInput.recording() || noInput.playing());
        EXPECT_FALSE(noInput.tickTimer().isActive());
        EXPECT_EQ(noInputDialogs.messages, QStringList({"нет X11"}));
        EXPECT_TRUE(noInputDialogs.errors.isEmpty());
    }
    // With no mode asked for, the absent input is not worth a message.
    RecordingDialogs quiet;
    Demonstration noMode(window, nullptr, QStringLiteral("нет X11"), quiet);
    noMode.chooseMode(QString(), false, path);
    EXPECT_TRUE(quiet.messages.isEmpty());
}

TEST_F(DemonstrationTest, AMissingFileGivesOneErrorAndNoMode) {
    demo.chooseMode(QStringLiteral("demo"), false, path);
    EXPECT_FALSE(demo.playing());
    EXPECT_FALSE(demo.tickTimer().isActive());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(path));
}

TEST_F(DemonstrationTest, AFileThatCannotBeCreatedGivesOneErrorAndNoMode) {
    // The directory "missing" does not exist, so the file cannot be opened for writing.
    demo.chooseMode(QStringLiteral("rec"), false, dir.filePath(QStringLiteral("missing/demo")));
    EXPECT_FALSE(demo.recording());
    EXPECT_FALSE(demo.tickTimer().isActive());
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(DemonstrationTest, ATruncatedFileEndsThePlaybackWithOneErrorWhileTheTimerRuns) {
    // The second record is cut to 4 bytes. The first is whole and is still carried out, which is
    // why the log holds only "30,40".
    writeDemo(demoCursorRecord({30, 40}) + demoCursorRecord({50, 60}).left(4));
    demo.chooseMode(QStringLiteral("demo"), false, path);
    ASSERT_TRUE(demo.tickTimer().isActive());
    // The real timer ticks until the cut ends the playback.
    ASSERT_TRUE(eventually([&] { return !demo.tickTimer().isActive(); }));
    EXPECT_EQ(dialogs.errors,
              QStringList(
                  {QStringLiteral("Файл демонстрации «%1» обрывается посреди записи.").arg(path)}));
    EXPECT_EQ(input.log, QStringList({"cursor 30,40"}));
}

TEST_F(DemonstrationTest, EveryTickKeepsTheWindowAtTheTopLeftCorner) {
    writeDemo(demoCodeRecord(DemoCode::Pause) + demoCodeRecord(DemoCode::Click));
    demo.chooseMode(QStringLiteral("demo"), false, path);
    demo.tick();
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    // Moved away again, because the first tick has already put the window in the corner and a
    // paused tick that did nothing would go unnoticed.
    window.move(300, 300);
    demo.tick(); // paused: still moved back
    EXPECT_EQ(window.pos(), QPoint(0, 0));
}

TEST_F(DemonstrationTest, APauseInTimer4sFirstPeriodEndsWithThatPeriod) {
    writeDemo(demoCodeRecord(DemoCode::Pause) + demoCodeRecord(DemoCode::Click));
    demo.chooseMode(QStringLiteral("demo"), false, path);
    demo.tickTimer().stop(); // ticks by hand: the next one meets the pause
    // Timer4 has run part of its first period, so that a new period would show.
    ASSERT_TRUE(eventually([&] { return demo.pauseTimer().remainingTime() < 1800; }));
    ASSERT_TRUE(demo.pauseTimer().isActive()) << "the first period ended while the test waited";
    // Below 1800 ms by now; a restarted timer would jump back to about 2000 and fail the
    // comparison after the tick.
    const int remaining = demo.pauseTimer().remainingTime();
    demo.tick();
    EXPECT_TRUE(demo.paused());
    // Not restarted: the first period runs on.
    EXPECT_LE(demo.pauseTimer().remainingTime(), remaining);
    demo.endPause();
    EXPECT_FALSE(demo.paused());
    EXPECT_FALSE(demo.pauseTimer().isActive());
}

TEST_F(DemonstrationTest, APauseAfterTheFirstPeriodLastsTwoSeconds) {
    writeDemo(demoCodeRecord(DemoCode::Click) + demoCodeRecord(DemoCode::Pause) +
              demoCodeRecord(DemoCode::Click));
    // Also stops the pause timer, so the pause met later has to start a period of its own.
    demo.endPause(); // the first period is over
    demo.chooseMode(QStringLiteral("demo"), false, path);
    demo.tickTimer().stop(); // ticks by hand
    demo.tick();
    demo.tick();
    EXPECT_TRUE(demo.paused());
    EXPECT_TRUE(demo.pauseTimer().isActive());
    EXPECT_GT(demo.pauseTimer().remainingTime(), 1500); // a fresh period (timers are coarse)
    // Falls within the pause, so the second click stays unread and the count remains 1.
    demo.tick();
    EXPECT_EQ(input.log.count(QStringLiteral("click")), 1);
    demo.endPause();
    // Reads the last record, and playback ends in this same tick.
    demo.tick();
    EXPECT_EQ(input.log.count(QStringLiteral("click")), 2);
    EXPECT_FALSE(demo.playing());
}

TEST_F(DemonstrationTest, RecordsKeysTypedIntoTheFocusedEditorBeforeTheEditorTakesThem) {
    auto* centre = new QTextEdit(&window);
    centre->setObjectName(QStringLiteral("editorc"));
    auto* upper = new QTextEdit(&window);
    const DemoEditors editors{upper, nullptr, centre};
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, so the setFocus calls below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    demo.chooseMode(QStringLiteral("rec"), false, path);
    demo.tickTimer().stop(); // ticks by hand

    centre->setFocus();
    // A snapshot of the focus, to be taken again after each setFocus or keys would be matched to
    // the previous editor.
    input.focus = editors.focused();
    type(centre, QStringLiteral("АБ"));
    QTest::keyClick(centre, Qt::Key_Backspace);
    QTest::keyClick(centre, Qt::Key_Return);
    upper->setFocus();
    input.focus = editors.focused();
    type(upper, QStringLiteral("ё"));
    // The keys reached the editors unchanged.
    EXPECT_EQ(centre->toPlainText(), QStringLiteral("А\n"));
    EXPECT_EQ(upper->toPlainText(), QStringLiteral("ё"));

    input.heldKeys = {kScanF1, kScanF2};
    demo.tick();
    demo.tick();
    EXPECT_FALSE(demo.recording());
    type(upper, QStringLiteral("x"));
    EXPECT_EQ(upper->toPlainText(), QStringLiteral("ёx"));
    // Each character is a pair: 3 for the centre editor or 1 for the upper one, then its
    // Windows-1251 code, so "А" gives 3, 0xC0 and "ё" gives 1, 0xB8. Return is stored as 0x0D.
    // Backspace leaves no record, so "Б" stays in the file though the editor lost it. The "x"
    // typed after the end is absent.
    EXPECT_EQ(demoFile(), byteList({3, 0xC0, 3, 0xC1, 3, 0x0D, 1, 0xB8, 5}));
}

TEST_F(DemonstrationTest, RecordsTextAnInputMethodCommitsAndNothingOutsideTheEditors) {
    auto* centre = new QTextEdit(&window);
    auto* other = new QTextEdit(&window);
    // Only centre is registered; other sits in the same window but is no demonstration editor.
    const DemoEditors editors{nullptr, nullptr, centre};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    demo.chooseMode(QStringLiteral("rec"), false, path);
    demo.tickTimer().stop();

    centre->setFocus();
    input.focus = editors.focused();
    QInputMethodEvent composing(QStringLiteral("ж"), {});
    QCoreApplication::sendEvent(centre, &composing); // still being composed: nothing yet
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("жи"));
    QCoreApplication::sendEvent(centre, &committed);
    EXPECT_EQ(centre->toPlainText(), QStringLiteral("жи"));

    other->setFocus();
    input.focus = editors.focused();
    type(other, QStringLiteral("q"));
    // The commit of two characters becomes two records. Recording is still on here, so the records
    // must reach the file as they are made, not when it ends.
    EXPECT_EQ(demoFile(), byteList({3, 0xE6, 3, 0xE8}));
}

TEST_F(DemonstrationTest, EscReleasedInTheWindowEndsThePlaybackAfterTheNextRecord) {
    auto* centre = new QTextEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    centre->setFocus();
    writeDemo(demoCodeRecord(DemoCode::Click) + demoCodeRecord(DemoCode::Click) +
              demoCodeRecord(DemoCode::Click));
    demo.chooseMode(QStringLiteral("demo"), false, path);
    demo.tickTimer().stop();
    demo.tick();
    // A press alone does not count; the release does.
    QTest::keyPress(centre, Qt::Key_Escape);
    demo.tick();
    // One click is still unread, so playback goes on unless the press alone had ended it.
    EXPECT_TRUE(demo.playing());
    QTest::keyRelease(centre, Qt::Key_Escape);
    demo.tick();
    EXPECT_FALSE(demo.playing());
    EXPECT_EQ(input.log, QStringList({"click", "click", "click"}));
}

TEST_F(DemonstrationTest, EscReleasedInAnotherWindowDoesNotEndThePlayback) {
    QWidget other;
    auto* field = new QTextEdit(&other);
    other.show();
    // Two records, so that one remains after the tick and playing() can still be true.
    writeDemo(demoCodeRecord(DemoCode::Click) + demoCodeRecord(DemoCode::Click));
    demo.chooseMode(QStringLiteral("demo"), false, path);
    demo.tickTimer().stop();
    QTest::keyRelease(field, Qt::Key_Escape);
    demo.tick();
    EXPECT_TRUE(demo.playing());
}

} // namespace
