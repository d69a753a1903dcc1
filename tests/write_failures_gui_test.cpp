// The program's writers meeting a small file-size limit or a pipe whose reader
// has gone, in a main window as the program builds it: the document, printing
// to a PDF file and the demonstration recorder each say so in one message,
// leave no file cut short, and the program goes on with the design and its
// temporary folder.
#include "editor/demonstration.h"
#include "editor/finishing_page.h"
#include "editor/sheet_group.h"
#include "output/finishing_commands.h"
#include "platform/demo_file.h"
#include "support/disk_limits.h"
#include "support/editor_fixture.h"
#include "support/fake_demo_input.h"
#include "support/special_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::FakeDemoInput;
using testing_support::FileSizeLimit;
using testing_support::readAll;
using testing_support::writeFile;

bool ignored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QString writeError(const QString& path, const char* reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2.")
        .arg(path, QString::fromUtf8(reason));
}

// Far below any document, PDF or few records the tests write.
constexpr rlim_t kSizeLimit = 1024;

class WriteFailureTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The window's start-up ignores both: were they left as they were, the
        // writes below would end this test program instead of failing.
        ASSERT_TRUE(ignored(SIGXFSZ)) << "a write beyond the file-size limit ends the program";
        ASSERT_TRUE(ignored(SIGPIPE)) << "a write into a pipe nobody reads ends the program";
    }

    // The limit as the program meets it: SIGXFSZ as the program set it.
    static FileSizeLimit sizeLimit(rlim_t bytes = kSizeLimit) {
        return FileSizeLimit(bytes, FileSizeLimit::Signal::AsTheProgramSetIt);
    }

    void createSeal() {
        field("Edit13")->setText(QStringLiteral("250"));
        clickTool("SpeedButton3"); // Создать
        ASSERT_TRUE(window->finishingPage().commands().sealCreated());
    }

    // The design, the final seal and the temporary folder outlive the failure.
    void expectTheProgramGoesOn() {
        EXPECT_TRUE(window->finishingPage().commands().sealCreated());
        ASSERT_TRUE(window->tempFolder().available());
        EXPECT_TRUE(QFileInfo(window->tempFolder().file(TempFolder::kLockFile)).isFile());
    }
};

TEST_F(WriteFailureTest, TheDocumentBeyondTheSizeLimitIsReportedOnceAndLeavesNoPartFile) {
    createSeal();
    QTemporaryDir documents;
    DeliveryCommands& commands = window->sheetGroup().commands();
    commands.setDocumentFolder(documents.path());
    QStringList opened;
    commands.setDocumentOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    {
        const FileSizeLimit limit = sizeLimit();
        clickTool("SpeedButton43"); // Вставить в Word
    }
    ASSERT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    const QString& error = dialogs.errors.front();
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("Не удалось записать файл «%1/seal-").arg(documents.path())))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral(".odt»: файл слишком велик.")))
        << error.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(entries(documents.path()), QStringList());
    expectTheProgramGoesOn();
}

TEST_F(WriteFailureTest, PrintingToAPdfFileBeyondTheSizeLimitIsReportedOnceAndLeavesNoCutPdf) {
    createSeal();
    const QByteArray old = "the PDF printed before";
    for (const bool oldFile : {false, true}) {
        SCOPED_TRACE(oldFile ? "over an old file" : "a new file");
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("печать.pdf"));
        if (oldFile) {
            ASSERT_TRUE(writeFile(pdf, old));
        }
        dialogs.errors.clear();
        dialogs.printToFile = pdf;
        dialogs.printerAnswers.push_back(true);
        {
            const FileSizeLimit limit = sizeLimit();
            clickTool("SpeedButton18"); // Распечатать
        }
        EXPECT_EQ(dialogs.errors, QStringList{writeError(pdf, "файл слишком велик")});
        EXPECT_TRUE(dialogs.messages.isEmpty());
        if (oldFile) {
            EXPECT_EQ(entries(out.path()), QStringList{QFileInfo(pdf).fileName()});
            EXPECT_EQ(readAll(pdf), old);
        } else {
            EXPECT_EQ(entries(out.path()), QStringList());
        }
    }
    expectTheProgramGoesOn();
}

class RecorderFailureTest : public WriteFailureTest {
  protected:
    QTemporaryDir folder;
    FakeDemoInput input;
};

// The record that crosses the limit is cut short: the file keeps the whole
// records before it, as a recording ended with F2 would.
TEST_F(RecorderFailureTest, BeyondTheSizeLimitStopsWithOneMessageAndKeepsTheWholeRecords) {
    const QString path = folder.filePath(QStringLiteral("demo"));
    Demonstration demo(*window, &input, QStringLiteral("нет X11"), dialogs);
    demo.chooseMode(QStringLiteral("rec"), false, path);
    ASSERT_TRUE(demo.recording());
    {
        // Two cursor records of nine bytes fit; the third does not.
        const FileSizeLimit limit = sizeLimit(20);
        for (int i = 1; i <= 4; ++i) {
            input.cursor = {i, i};
            demo.tick();
        }
    }
    EXPECT_EQ(dialogs.errors, QStringList{writeError(path, "файл слишком велик")});
    EXPECT_FALSE(demo.recording());
    EXPECT_FALSE(demo.tickTimer().isActive());
    EXPECT_EQ(readAll(path), demoCursorRecord({1, 1}) + demoCursorRecord({2, 2}));
    ASSERT_TRUE(window->tempFolder().available());
}

TEST_F(RecorderFailureTest, IntoAPipeWhoseReaderClosesStopsWithOneMessage) {
    const QString pipe = folder.filePath(QStringLiteral("канал"));
    ASSERT_TRUE(testing_support::makeFifo(pipe));
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Demonstration demo(*window, &input, QStringLiteral("нет X11"), dialogs);
    demo.chooseMode(QStringLiteral("rec"), false, pipe);
    ASSERT_TRUE(demo.recording());
    input.cursor = {1, 1};
    demo.tick();
    char received[16];
    EXPECT_EQ(::read(reader, received, sizeof received), 9);
    ::close(reader);
    for (int i = 2; i <= 3; ++i) {
        input.cursor = {i, i};
        demo.tick();
    }
    EXPECT_EQ(dialogs.errors, QStringList{writeError(pipe, "канал закрыт читающей стороной")});
    EXPECT_FALSE(demo.recording());
    EXPECT_FALSE(demo.tickTimer().isActive());
    ASSERT_TRUE(window->tempFolder().available());
}

} // namespace
} // namespace morvi
