// "Документация" on an X display (the virtual one that scripts/test.sh names
// in MORVI_TEST_DISPLAY), with a stand-in for the desktop's opener xdg-open
// first in PATH: the page found is handed to it, and when no program shows
// the page the message says where it is, so that the user can open it by
// hand. Without MORVI_TEST_DISPLAY the tests are skipped.
#include "editor/help_page.h"
#include "editor/main_window.h"
#include "support/files.h"
#include "support/process_mark.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/stand_in_programs.h"
#include "support/waiting.h"
#include "support/x_display.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace morvi;
using morvi::testing_support::eventually;
using morvi::testing_support::eventuallyEqual;
using morvi::testing_support::ProcessMark;
using morvi::testing_support::readAll;
using morvi::testing_support::RecordingDialogs;
using morvi::testing_support::StandInPrograms;
using morvi::testing_support::writeFile;

namespace {

class X11Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        display = testing_support::testDisplay();
        if (!display.isEmpty()) testing_support::startApplicationOn<QApplication>(display);
    }
    QByteArray display;
};

X11Environment* const environment =
    static_cast<X11Environment*>(::testing::AddGlobalTestEnvironment(new X11Environment));

// The program's window with its working folder and its own folder, each of
// which may hold the page; the desktop's opener is a stand-in.
class HelpX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (environment->display.isEmpty()) GTEST_SKIP() << testing_support::kNoTestDisplay;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        MainWindowOptions options;
        options.workingFolder = working.path();
        options.programFolder = program.path();
        window = std::make_unique<MainWindow>(state, dialogs, random, options);
        window->show();
    }
    void TearDown() override {
        window.reset();
        EXPECT_EQ(mark.endRunning(), QStringList()) << "left running by the test";
    }

    static QString pageIn(const QTemporaryDir& folder) {
        return QDir(folder.path()).absoluteFilePath(kHelpPageName);
    }
    static void putPageIn(const QTemporaryDir& folder) {
        ASSERT_TRUE(writeFile(pageIn(folder), "<html><body>Morvi</body></html>"));
    }
    void openHelp() { window->findChild<QAction*>(QStringLiteral("N9"))->trigger(); }
    // Until the opener has ended and been answered for.
    ::testing::AssertionResult openerAnswered() {
        return eventually([this] { return window->findChildren<QProcess*>().isEmpty(); }, 60000);
    }

    const ProcessMark mark;
    StandInPrograms programs;
    QTemporaryDir working;
    QTemporaryDir program;
    SealState state;
    RecordingDialogs dialogs;
    RandomGenerator random{12345};
    std::unique_ptr<MainWindow> window;
};

TEST_F(HelpX11Test, ThePageFoundIsHandedToTheDesktopsOpener) {
    const QString handedOver = programs.filePath(QStringLiteral("handed-over"));
    ASSERT_TRUE(programs.add(QStringLiteral("xdg-open"),
                             "printf '%s\\n' \"$*\" >> '" + QFile::encodeName(handedOver) + "'"));
    putPageIn(working);
    putPageIn(program);
    openHelp();
    ASSERT_TRUE(openerAnswered());
    ASSERT_TRUE(QFile::remove(pageIn(working)));
    openHelp();
    ASSERT_TRUE(openerAnswered());

    EXPECT_EQ(QFile::decodeName(readAll(handedOver)),
              pageIn(working) + "\n" + pageIn(program) + "\n");
    EXPECT_EQ(dialogs.messages, QStringList());
}

TEST_F(HelpX11Test, WhenNoProgramShowsThePageTheMessageSaysWhereItIs) {
    const struct {
        const char* name;
        const char* opener; // the stand-in xdg-open; null: none at all
    } cases[] = {
        {"no application for the page", "exit 3"}, // xdg-open's own status for it
        {"the browser fails", "exit 4"},
        {"the opener crashes", "kill -SEGV $$"},
        {"no xdg-open", nullptr},
    };
    putPageIn(program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        if (c.opener != nullptr) {
            ASSERT_TRUE(programs.add(QStringLiteral("xdg-open"), c.opener));
        } else {
            programs.remove(QStringLiteral("xdg-open"));
            programs.hideSystemPrograms();
        }
        openHelp();
        ASSERT_TRUE(openerAnswered());
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.messages,
                  QStringList{QStringLiteral("Не удалось показать справку: ни одна программа не "
                                             "открыла страницу.\nОткройте файл «%1» в браузере.")
                                  .arg(pageIn(program))});
    }
}

} // namespace
