// The help page of "Документация": where it is looked for, and the page that
// comes with the program, complete with its pictures, in the program's folder.
#include "editor/help_page.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvi {
namespace {

// A failed ASSERT_TRUE leaves just this helper, not the test that called it: the test is marked as
// failed but runs on without the page.
void writePage(const QString& folder) {
    QFile page(QDir(folder).filePath(kHelpPageName));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
}

TEST(HelpPage, WorkingFolderFirstThenTheProgramsFolder) {
    const struct {
        bool inWorking;
        bool inProgram;
        // Names a folder instead of giving a path, because the temporary folders get their paths
        // inside the loop.
        const char* found; // "working", "program" or ""
    } cases[] = {
        {true, true, "working"},
        {true, false, "working"},
        {false, true, "program"},
        {false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inWorking << c.inProgram);
        // New folders for each row, so that a page written for one row cannot be found by the
        // next. Both are deleted at the end of the pass.
        QTemporaryDir working;
        QTemporaryDir program;
        if (c.inWorking) writePage(working.path());
        if (c.inProgram) writePage(program.path());
        const QString expected = QStringLiteral("working") == QLatin1String(c.found)
                                     ? QDir(working.path()).absoluteFilePath(kHelpPageName)
                                 : QStringLiteral("program") == QLatin1String(c.found)
                                     ? QDir(program.path()).absoluteFilePath(kHelpPageName)
                                     : QString();
        // Compared as std::string so that a failure prints the paths as readable text.
        EXPECT_EQ(findHelpPage(working.path(), program.path()).toStdString(),
                  expected.toStdString());
    }
}

TEST(HelpPage, AFolderOfThePagesNameIsNoPage) {
    QTemporaryDir working;
    QTemporaryDir program;
    // A folder with the page's name sits in the place searched first. A search that asked merely
    // whether the name exists would stop there and miss the real page in the program's folder.
    ASSERT_TRUE(QDir(working.path()).mkdir(kHelpPageName));
    writePage(program.path());
    EXPECT_EQ(findHelpPage(working.path(), program.path()),
              QDir(program.path()).absoluteFilePath(kHelpPageName));
    // With neither folder named there is nothing to find, and the result is empty.
    EXPECT_EQ(findHelpPage(QString(), QString()), QString());
}

TEST(HelpPage, ShippedPageIsInTheProgramsFolderWithEveryPictureItShows) {
    // The empty working folder leaves the program's folder as the one place where the page can be
    // found.
    const QString path = findHelpPage(QString(), QStringLiteral(MORVI_PROGRAM_FOLDER));
    ASSERT_FALSE(path.isEmpty()) << "no " << kHelpPageName.toStdString() << " in "
                                 << MORVI_PROGRAM_FOLDER;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("charset=\"utf-8\""), Qt::CaseInsensitive));

    // Each of the five pages of the window has its section.
    for (const char* caption :
         {"Строки", "Параметры строк", "Центр", "Форма", "Создание и редактирование"})
        EXPECT_TRUE(page.contains(QStringLiteral("«%1»").arg(QString::fromUtf8(caption))))
            << caption;

    // Every local file it refers to is there; pictures load.
    const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\"#:]+)\""));
    int pictures = 0;
    // The pattern refuses '#' and ':' inside the quotes, so links within the page ("#part") and
    // addresses with a scheme are passed over, while src="a/b.png" yields a/b.png.
    for (const QRegularExpressionMatch& m : reference.globalMatch(page)) {
        // References are relative to the folder of the page, not to the folder the test runs in.
        const QString target = QFileInfo(path).dir().filePath(m.captured(1));
        SCOPED_TRACE(m.captured(1).toStdString());
        ASSERT_TRUE(QFileInfo(target).isFile());
        if (target.endsWith(QStringLiteral(".png"))) {
            EXPECT_FALSE(QImage(target).isNull());
            ++pictures;
        }
    }
    // Without this bound a page in which the pattern matched nothing would pass. References are
    // counted, so a picture shown twice counts twice.
    EXPECT_GE(pictures, 5);
}

} // namespace
} // namespace morvi
