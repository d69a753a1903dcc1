#pragma once
// A main window on the offscreen platform with its own design, recording
// dialogs, a seeded random generator and short redraw delays, and the user's
// clicks on its controls by name; shared by the editor's widget tests.
#include "editor/main_window.h"
#include "editor/up_down.h"
#include "support/files.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/waiting.h"
#include "support/widget_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace morvi::testing_support {

// A test's main window: redraw delays short enough for tests, long enough to
// tell the stages apart; working folder: where "rusgerb.bmp" is looked for.
inline MainWindowOptions testWindowOptions(const QString& workingFolder) {
    MainWindowOptions options;
    options.firstDelayMs = 60;
    options.secondDelayMs = 25;
    options.workingFolder = workingFolder;
    return options;
}

class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override { makeWindow(); }

    // A new window; working folder: where "rusgerb.bmp" is looked for (an
    // empty folder by default).
    void makeWindow(const QString& workingFolder = QString()) {
        window.reset();
        state = std::make_unique<SealState>();
        window = std::make_unique<MainWindow>(
            *state, dialogs, random,
            testWindowOptions(workingFolder.isEmpty() ? emptyFolder.path() : workingFolder));
    }

    // Runs the event loop until the redraw delay is idle (both stages off).
    void waitUntilDelayIdle() {
        ASSERT_TRUE(eventually([this] {
            return !window->redrawDelay().firstStageRunning() &&
                   !window->redrawDelay().secondStageRunning();
        })) << "the redraw delay did not expire";
    }

    template <typename T = QWidget> T* control(const char* name) {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* field(const char* name) { return control<QLineEdit>(name); }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }
    UpDown* upDown(const char* name) { return control<UpDown>(name); }

    // A mouse click on the centre of the named control, which must be a `Control`.
    template <typename Control = QAbstractButton>
    void click(const char* name, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(control<Control>(name), button);
    }
    // A tool button: the tool bar's commands and the pages' tools.
    void clickTool(const char* name, Qt::MouseButton button = Qt::LeftButton) {
        click<QToolButton>(name, button);
    }
    // The button's own click(), with no mouse event: a check box wider than
    // its text takes no mouse click at its centre.
    void clickDirectly(const char* name) { control<QAbstractButton>(name)->click(); }
    // Ticks or unticks the check box with a mouse click unless it is so already.
    void tick(const char* name, bool ticked = true) {
        QCheckBox* ticks = box(name);
        if (ticks->isChecked() != ticked) QTest::mouseClick(ticks, Qt::LeftButton);
        EXPECT_EQ(ticks->isChecked(), ticked) << name;
    }
    // An up-down control's upper or lower arrow, and a mouse click on it.
    QToolButton* arrow(const char* name, bool up) {
        UpDown* stepper = upDown(name);
        return up ? stepper->upArrow() : stepper->downArrow();
    }
    void step(const char* name, bool up) { QTest::mouseClick(arrow(name, up), Qt::LeftButton); }

    // A mouse event sent straight to `target` at (x, y) in its own coordinates
    // (QTest takes the point (0, 0) for "the widget's centre").
    static void sendMouse(QWidget* target, QEvent::Type type, int x, int y, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Files the test writes, and the file dialogs' next answer.
    QString pathIn(const QString& name) const { return files.filePath(name); }
    QString writeIn(const QString& name, const QByteArray& bytes) {
        const QString path = pathIn(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    void answerFile(const QString& path) { dialogs.fileAnswers.push_back(ChosenFile{path, 0}); }

    QTemporaryDir emptyFolder;
    QTemporaryDir files;
    RecordingDialogs dialogs;
    RandomGenerator random{12345};
    std::unique_ptr<SealState> state;
    std::unique_ptr<MainWindow> window;
};

} // namespace morvi::testing_support
