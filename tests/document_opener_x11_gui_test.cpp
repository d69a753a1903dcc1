// "Вставить в Word" with the desktop's real opener (xdg-open) on an X display
// (the virtual one that scripts/test.sh names in MORVI_TEST_DISPLAY), in a
// home of the test's own: with no application registered for OpenDocument
// text the message says where the document is; with one registered the
// document goes to it and nothing is said. What xdg-open falls back on beyond
// the home's registry (the machine's mailcap, mimeopen) is played by
// stand-ins that know no application, so that no word processor of the
// machine is started, and nothing the test started is left running. Without
// MORVI_TEST_DISPLAY the tests are skipped.
#include "output/delivery_commands.h"
#include "support/files.h"
#include "support/pdf_pages.h"
#include "support/process_mark.h"
#include "support/recording_dialogs.h"
#include "support/stand_in_programs.h"
#include "support/x_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace morvi;
using morvi::testing_support::framedSquare;
using morvi::testing_support::ProcessMark;
using morvi::testing_support::readAll;
using morvi::testing_support::RecordingDialogs;
using morvi::testing_support::StandInPrograms;
using morvi::testing_support::writeFile;
using morvi::testing_support::writeScript;

namespace {

// A home with empty desktop settings: no application, no mime database of the
// system, no browser to fall back on, no desktop session to ask.
class DesktopEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        display = testing_support::testDisplay();
        if (display.isEmpty()) return;
        home = std::make_unique<QTemporaryDir>();
        const QString h = home->path();
        for (const char* sub : {"data/applications", "config", "system-data", "system-config"})
            QDir().mkpath(QDir(h).filePath(QString::fromLatin1(sub)));
        qputenv("HOME", QFile::encodeName(h));
        qputenv("XDG_DATA_HOME", QFile::encodeName(h + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(h + "/config"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(h + "/system-data"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(h + "/system-config"));
        qputenv("BROWSER", "morvi-test-no-browser");
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY"})
            qunsetenv(name);
        // A session bus that is not there, rather than none: without an
        // address dbus-send would start one for the display.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + h + "/no-bus"));
        // The mailcap of the machine would hand the document to whatever
        // word processor is installed, and mimeopen to the system's
        // applications: neither finds one here.
        programs = std::make_unique<StandInPrograms>();
        for (const char* fallback : {"run-mailcap", "mimeopen"})
            ASSERT_TRUE(programs->add(QString::fromLatin1(fallback), "exit 1"));
        testing_support::startApplicationOn<QGuiApplication>(display);
    }
    void TearDown() override { programs.reset(); }

    QByteArray display;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<StandInPrograms> programs;
};

DesktopEnvironment* const environment =
    static_cast<DesktopEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopEnvironment));

// Registers (or, with an empty body, removes) the application for
// OpenDocument text: a script that writes the path it gets to marker, then
// runs body.
void registerHandler(const QString& home, const QString& marker, const QByteArray& body) {
    const QString desktopFile = home + "/data/applications/morvi-test-writer.desktop";
    const QString defaults = home + "/config/mimeapps.list";
    const QString program = home + "/morvi-test-writer";
    QFile::remove(desktopFile);
    QFile::remove(defaults);
    if (body.isEmpty()) return;
    ASSERT_TRUE(
        writeScript(program, "printf '%s' \"$1\" > '" + QFile::encodeName(marker) + "'\n" + body));
    ASSERT_TRUE(writeFile(
        desktopFile,
        "[Desktop Entry]\nType=Application\nName=Test writer\nExec=" + QFile::encodeName(program) +
            " %f\nMimeType=application/vnd.oasis.opendocument.text;\n"));
    ASSERT_TRUE(writeFile(defaults,
                          "[Default Applications]\n"
                          "application/vnd.oasis.opendocument.text=morvi-test-writer.desktop\n"));
}

// Whether this process has a child, running or ended but not yet waited for:
// the opener's verdict is in once none is left.
bool hasChildProcess() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, not ") ".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && QString::fromLatin1(rest[1]) == self) return true;
    }
    return false;
}

TEST(DocumentOpenerX11Test, TheMessageSaysWhereTheDocumentIsWhenNoApplicationTakesIt) {
    if (environment->display.isEmpty()) GTEST_SKIP() << testing_support::kNoTestDisplay;
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        << "xdg-open (xdg-utils) is not installed";
    struct Case {
        const char* name;
        QByteArray handler; // the registered application's script; empty: none
        bool message;
    };
    const Case cases[] = {
        {"no application registered", "", true},
        {"an application that fails", "exit 1", true},
        {"an application that takes the document", "exit 0", false},
    };
    const QString home = environment->home->path();
    const QImage seal = framedSquare(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessMark mark;
        QTemporaryDir documents;
        const QString marker = documents.filePath(QStringLiteral("handed-over"));
        registerHandler(home, marker, c.handler);
        auto state = std::make_unique<SealState>();
        RecordingDialogs dialogs;
        DeliveryCommands commands(*state, dialogs);
        commands.setDocumentFolder(documents.path());

        commands.insertIntoDocument(&seal);

        const QString document = commands.lastDocument();
        ASSERT_FALSE(document.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(document).size() > 0);
        EXPECT_TRUE(dialogs.errors.isEmpty());
        // The opener ends (and is answered for) in the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!hasChildProcess(), 60000);
        QCoreApplication::processEvents();
        if (c.message) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].contains(document))
                << dialogs.messages[0].toStdString();
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
            EXPECT_EQ(QFile::decodeName(readAll(marker)), document)
                << "the application did not get the document";
        }
        if (c.handler.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(marker));
        }
        EXPECT_EQ(mark.endRunning(), QStringList()) << "left running";
    }
}

} // namespace
