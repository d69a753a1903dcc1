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
#include "support/opener_x11_fixture.h"
#include "support/pdf_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace morvi;
using morvi::testing_support::framedSquare;
using morvi::testing_support::OpenerX11Fixture;
using morvi::testing_support::readAll;
using morvi::testing_support::writeFile;
using morvi::testing_support::writeScript;

namespace {

// The desktop's real opener in a home with empty desktop settings: no
// application, no mime database of the system, no browser to fall back on, no
// desktop session to ask.
class DocumentOpenerX11Test : public OpenerX11Fixture {
  protected:
    void SetUp() override {
        OpenerX11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString h = home.path();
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
        for (const char* fallback : {"run-mailcap", "mimeopen"})
            ASSERT_TRUE(programs.add(QString::fromLatin1(fallback), "exit 1"));
    }

    QTemporaryDir home;
};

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

TEST_F(DocumentOpenerX11Test, TheMessageSaysWhereTheDocumentIsWhenNoApplicationTakesIt) {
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
    const QImage seal = framedSquare(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir documents;
        const QString marker = documents.filePath(QStringLiteral("handed-over"));
        registerHandler(home.path(), marker, c.handler);
        auto state = std::make_unique<SealState>();
        dialogs.messages.clear();
        dialogs.errors.clear();
        DeliveryCommands commands(*state, dialogs);
        commands.setDocumentFolder(documents.path());

        commands.insertIntoDocument(&seal);

        const QString document = commands.lastDocument();
        ASSERT_FALSE(document.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(document).size() > 0);
        EXPECT_TRUE(dialogs.errors.isEmpty());
        // The opener ends (and is answered for) in the event loop.
        ASSERT_TRUE(openersAnswered(commands.desktopOpener()));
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
        expectNothingLeftRunning();
    }
}

} // namespace
