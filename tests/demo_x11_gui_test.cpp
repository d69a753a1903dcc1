// The demonstration on a real X server (the virtual one that scripts/test.sh
// starts and names in MORVI_TEST_DISPLAY): a short session driven through
// XTEST is recorded, checked byte by byte and played back in a fresh window.
// Without MORVI_TEST_DISPLAY the tests are skipped, so that they never move
// the pointer of a developer's own session.
#include "editor/demonstration.h"
#include "platform/demo_file.h"
#include "platform/x11_demo_input.h"
#include "support/files.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/waiting.h"
#include "support/x_display.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <optional>

using namespace morvi;
using morvi::testing_support::eventually;
using morvi::testing_support::eventuallyEqual;
using morvi::testing_support::RecordingDialogs;
using morvi::testing_support::writeFile;

namespace {

// A second connection to the X server that plays the demonstrator's part.
namespace xdriver {
bool open(const QByteArray& display);
void close();
void moveTo(QPoint position);
void key(const char* keysymName, bool down);
// Gives an unused key code the two keysyms (lower, upper case); 0 if none is free.
int mapSpareKey(const char* lower, const char* upper);
void unmapKey(int code);
void keyCode(int code, bool down);
} // namespace xdriver

class X11Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        display = testing_support::testDisplay();
        if (display.isEmpty()) return;
        testing_support::startApplicationOn<QApplication>(display);
        opened = xdriver::open(display);
    }
    void TearDown() override { xdriver::close(); }

    QByteArray display;
    bool opened = false;
};

X11Environment* const environment =
    static_cast<X11Environment*>(::testing::AddGlobalTestEnvironment(new X11Environment));

// A small window in the layout of the real one: a button and the three editors.
class TestWindow : public QWidget {
  public:
    TestWindow() {
        setFixedSize(400, 300);
        button = new QPushButton(QStringLiteral("Кнопка"), this);
        button->setGeometry(20, 20, 100, 30);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        upper = new QTextEdit(this);
        upper->setGeometry(20, 70, 170, 60);
        lower = new QTextEdit(this);
        lower->setGeometry(210, 70, 170, 60);
        centre = new QTextEdit(this);
        centre->setGeometry(20, 150, 360, 100);
        move(0, 0);
        show();
        activateWindow();
    }
    bool ready() {
        if (!QTest::qWaitForWindowExposed(this) || !QTest::qWaitForWindowActive(this)) return false;
        button->setFocus();
        return true;
    }
    DemoEditors editors() const { return {upper, lower, centre}; }
    QPoint centreOf(QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }

    QPushButton* button;
    QTextEdit* upper;
    QTextEdit* lower;
    QTextEdit* centre;
    int clicks = 0;
};

// A demonstration of a test window in one mode ("rec" records into the file,
// "demo" plays it back), its input read from the test X server and its
// messages recorded. `demo` is there only when `input` opened; `why` says why
// it did not.
struct DemoSession {
    DemoSession(TestWindow& window, const QString& mode, const QString& file)
        : input(openX11DemoInput(window.editors(), &why)) {
        if (!input) return;
        demo.emplace(window, input.get(), QString(), dialogs);
        demo->chooseMode(mode, false, file);
    }

    QString why; // before `input`, which writes it
    std::unique_ptr<DemoInput> input;
    RecordingDialogs dialogs;
    std::optional<Demonstration> demo;
};

QByteArray cursorRecord(QPoint p) {
    return demoCursorRecord(p);
}
QByteArray code(DemoCode c) {
    return demoCodeRecord(c);
}
QByteArray centreChar(int c) {
    return demoCharacterRecord(DemoCode::CentreChar, uint8_t(c));
}

class DemoX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (environment->display.isEmpty()) GTEST_SKIP() << testing_support::kNoTestDisplay;
        ASSERT_TRUE(environment->opened) << "the test X server does not answer";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("demo"));
    }

    // Runs the event loop until the demonstration has ticked n more times.
    void waitTicks(Demonstration& demo, int n) {
        int seen = 0;
        auto connection = QObject::connect(&demo, &Demonstration::ticked, [&] { ++seen; });
        const bool ticked = eventually([&] { return seen >= n; });
        QObject::disconnect(connection);
        ASSERT_TRUE(ticked);
        ASSERT_EQ(seen, n);
    }
    // Holds a key down over exactly one tick of the recorder.
    void holdOverOneTick(Demonstration& demo, const char* keysym) {
        waitTicks(demo, 1);
        xdriver::key(keysym, true);
        waitTicks(demo, 1);
        xdriver::key(keysym, false);
    }
    void moveAndTick(Demonstration& demo, QPoint position) {
        xdriver::moveTo(position);
        ASSERT_EQ(QCursor::pos(), position);
        waitTicks(demo, 1);
    }
    QByteArray demoFile() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(DemoX11Test, ARecordedSessionIsTheExpectedBytesAndPlaysBackInAFreshWindow) {
    // Cyrillic letters on two spare keys, mapped first so that the program has
    // long taken in the new keyboard map when they are typed.
    const int a = xdriver::mapSpareKey("Cyrillic_a", "Cyrillic_A");
    const int ya = xdriver::mapSpareKey("Cyrillic_ya", "Cyrillic_YA");
    const auto unmap = qScopeGuard([&] {
        for (int code : {a, ya})
            if (code != 0) xdriver::unmapKey(code);
    });
    ASSERT_NE(a, 0);
    ASSERT_NE(ya, 0);

    QByteArray expected;
    QPoint buttonCentre;
    QPoint editorCentre;
    {
        TestWindow window;
        ASSERT_TRUE(window.ready());
        const QPoint start(300, 40); // inside the window, on no control
        xdriver::moveTo(start);
        buttonCentre = window.centreOf(window.button);
        editorCentre = window.centreOf(window.centre);

        DemoSession session(window, QStringLiteral("rec"), path);
        ASSERT_TRUE(session.input) << session.why.toStdString();
        Demonstration& demo = *session.demo;
        ASSERT_TRUE(demo.recording());
        waitTicks(demo, 1); // the starting position
        moveAndTick(demo, buttonCentre);
        holdOverOneTick(demo, "Escape"); // a click, made with Esc
        ASSERT_TRUE(eventuallyEqual([&] { return window.clicks; }, 1));
        moveAndTick(demo, editorCentre);
        holdOverOneTick(demo, "Escape");
        ASSERT_TRUE(eventually([&] { return window.centre->hasFocus(); }));

        // Typed with and without Shift.
        for (auto [keyCode, shift] : {std::pair{a, false}, {ya, false}, {a, true}}) {
            if (shift) xdriver::key("Shift_L", true);
            xdriver::keyCode(keyCode, true);
            xdriver::keyCode(keyCode, false);
            if (shift) xdriver::key("Shift_L", false);
            QTest::qWait(50);
        }
        ASSERT_TRUE(
            eventuallyEqual([&] { return window.centre->toPlainText(); }, QStringLiteral("аяА")));

        holdOverOneTick(demo, "F1"); // a pause
        waitTicks(demo, 2);          // a still cursor writes nothing
        holdOverOneTick(demo, "F2"); // the end
        EXPECT_FALSE(demo.recording());
        EXPECT_FALSE(demo.tickTimer().isActive());
        EXPECT_TRUE(session.dialogs.errors.isEmpty())
            << session.dialogs.errors.join('\n').toStdString();

        expected = cursorRecord(start) + cursorRecord(buttonCentre) + code(DemoCode::Click) +
                   cursorRecord(editorCentre) + code(DemoCode::Click) + centreChar(0xE0) +
                   centreChar(0xFF) + centreChar(0xC0) + code(DemoCode::Pause);
        ASSERT_EQ(demoFile().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    }

    // Playback in a fresh window, the pointer parked away from it.
    TestWindow window;
    ASSERT_TRUE(window.ready());
    xdriver::moveTo({900, 900});
    DemoSession session(window, QStringLiteral("demo"), path);
    ASSERT_TRUE(session.input) << session.why.toStdString();
    Demonstration& demo = *session.demo;
    ASSERT_TRUE(demo.playing());
    ASSERT_TRUE(eventually([&] { return !demo.playing(); }));
    EXPECT_EQ(window.clicks, 1);
    EXPECT_EQ(window.centre->toPlainText(), QStringLiteral("аяА"));
    EXPECT_TRUE(window.upper->toPlainText().isEmpty());
    EXPECT_TRUE(window.lower->toPlainText().isEmpty());
    EXPECT_TRUE(eventually([&] { return window.centre->hasFocus(); })); // clicked into on the way
    EXPECT_EQ(QCursor::pos(), editorCentre);
    EXPECT_TRUE(session.dialogs.errors.isEmpty())
        << session.dialogs.errors.join('\n').toStdString();
}

TEST_F(DemoX11Test, ATruncatedFilePlaysUpToTheCutAndGivesOneMessage) {
    TestWindow window;
    ASSERT_TRUE(window.ready());
    ASSERT_TRUE(writeFile(path, cursorRecord(window.centreOf(window.button)) +
                                    code(DemoCode::Click) + cursorRecord({5, 5}).left(5)));
    DemoSession session(window, QStringLiteral("demo"), path);
    ASSERT_TRUE(session.input) << session.why.toStdString();
    Demonstration& demo = *session.demo;
    ASSERT_TRUE(eventually([&] { return !demo.tickTimer().isActive(); }));
    QSignalSpy ticks(&demo, &Demonstration::ticked);
    EXPECT_TRUE(eventuallyEqual([&] { return window.clicks; }, 1));
    // No further ticks, so no further messages.
    EXPECT_FALSE(demo.tickTimer().isActive());
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_EQ(session.dialogs.errors,
              QStringList(
                  {QStringLiteral("Файл демонстрации «%1» обрывается посреди записи.").arg(path)}));
}

} // namespace

// Xlib's macros clash with Qt's names, so the driver comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
namespace xdriver {

Display* display = nullptr;

bool open(const QByteArray& name) {
    display = XOpenDisplay(name.constData());
    return display != nullptr;
}

void close() {
    if (display) XCloseDisplay(display);
    display = nullptr;
}

void moveTo(QPoint position) {
    XTestFakeMotionEvent(display, -1, position.x(), position.y(), CurrentTime);
    XSync(display, False);
}

void keyCode(int code, bool down) {
    XTestFakeKeyEvent(display, unsigned(code), down ? True : False, CurrentTime);
    XSync(display, False);
}

void key(const char* keysymName, bool down) {
    keyCode(XKeysymToKeycode(display, XStringToKeysym(keysymName)), down);
}

int mapSpareKey(const char* lower, const char* upper) {
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    int spare = 0;
    for (int code = maxCode; code >= minCode && spare == 0; --code) {
        bool unused = true;
        for (int i = 0; i < perCode; ++i)
            if (map[(code - minCode) * perCode + i] != NoSymbol) unused = false;
        if (unused) spare = code;
    }
    XFree(map);
    if (spare == 0) return 0;
    KeySym symbols[2] = {XStringToKeysym(lower), XStringToKeysym(upper)};
    XChangeKeyboardMapping(display, spare, 2, symbols, 1);
    XSync(display, False);
    return spare;
}

void unmapKey(int code) {
    KeySym none[1] = {NoSymbol};
    XChangeKeyboardMapping(display, code, 1, none, 1);
    XSync(display, False);
}

} // namespace xdriver
} // namespace
