// "Документация" on an X display (the virtual one that scripts/test.sh names
// in MORVI_TEST_DISPLAY), with a stand-in for the desktop's opener xdg-open
// first in PATH: the page found is handed to it, and when no program shows
// the page the message says where it is, so that the user can open it by
// hand. Without MORVI_TEST_DISPLAY the tests are skipped.
#include "editor/help_page.h"
#include "editor/main_window.h"
#include "support/files.h"
#include "support/opener_x11_fixture.h"
#include "support/qstring_printer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace morvi;
using morvi::testing_support::OpenerX11Fixture;
using morvi::testing_support::readAll;
using morvi::testing_support::writeFile;

namespace {

// The program's window with its working folder and its own folder, each of
// which may hold the page; the desktop's opener is a stand-in.
class HelpX11Test : public OpenerX11Fixture {
  protected:
    void SetUp() override {
        OpenerX11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        MainWindowOptions options;
        options.workingFolder = working.path();
        options.programFolder = program.path();
        window = std::make_unique<MainWindow>(state, dialogs, random, options);
        window->show();
    }
    void TearDown() override {
        window.reset();
        OpenerX11Fixture::TearDown();
    }

    static QString pageIn(const QTemporaryDir& folder) {
        return QDir(folder.path()).absoluteFilePath(kHelpPageName);
    }
    static void putPageIn(const QTemporaryDir& folder) {
        ASSERT_TRUE(writeFile(pageIn(folder), "<html><body>Morvi</body></html>"));
    }
    void openHelp() { window->findChild<QAction*>(QStringLiteral("N9"))->trigger(); }

    QTemporaryDir working;
    QTemporaryDir program;
    SealState state;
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
    ASSERT_TRUE(openersAnswered(*window));
    ASSERT_TRUE(QFile::remove(pageIn(working)));
    openHelp();
    ASSERT_TRUE(openersAnswered(*window));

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
        ASSERT_TRUE(openersAnswered(*window));
        EXPECT_EQ(dialogs.messages,
                  QStringList{QStringLiteral("Не удалось показать справку: ни одна программа не "
                                             "открыла страницу.\nОткройте файл «%1» в браузере.")
                                  .arg(pageIn(program))});
    }
}

} // namespace
