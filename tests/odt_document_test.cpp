// The word-processor document: its lengths in points, the zip layout
// OpenDocument requires, the page and the seal as LibreOffice lays them out,
// new names every time, and the command around it.
#include "output/delivery_commands.h"
#include "output/odt_document.h"
#include "output/seal_printing.h"
#include "support/files.h"
#include "support/gui_test_environment.h"
#include "support/pdf_pages.h"
#include "support/placed_seals.h"
#include "support/recording_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include <zip.h>

namespace morvi {
namespace {

using testing_support::designWith;
using testing_support::framedSquare;
using testing_support::inkBoxMm;
using testing_support::pageSizeMm;
using testing_support::PlacedSeal;
using testing_support::readAll;
using testing_support::RecordingDialogs;
using testing_support::renderPdfPage;
using testing_support::writeFile;

// As the sheet fields and printing take them: each side at least 1 cm, the
// place at least 0, the seal at least 1 mm; a value that is no number takes
// its lower bound, and nothing is longer than kMaxDocumentLengthCm.
TEST(OdtLayoutTest, ValuesOutOfRangeAreBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double maxCm = kMaxDocumentLengthCm;
    struct Case {
        PlacedSeal placed;
        double wCm, hCm, centreXCm, centreYCm, sealBoundMm; // expected
    };
    const Case cases[] = {
        {{0, 0, 10.5, 10, 40}, 1, 1, 10.5, 10, 40},
        {{-5, 29.7, 10.5, 10, 40}, 1, 29.7, 10.5, 10, 40},
        {{1e300, 1e-300, 10.5, 10, 40}, maxCm, 1, 10.5, 10, 40},
        {{21, 29.7, 10.5, 10, 0}, 21, 29.7, 10.5, 10, 1},
        {{21, 29.7, 10.5, 10, -40}, 21, 29.7, 10.5, 10, 1},
        {{21, 29.7, -3, -1e300, 40}, 21, 29.7, 0, 0, 40},
        {{21, 29.7, 1e300, 30, 2147483647}, 21, 29.7, maxCm, 30, maxCm * 10},
        {{nan, inf, nan, -inf, 40}, 1, maxCm, 0, 0, 40},
        {{0.999, 1, 0, 0, 1}, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placed);
        const OdtLayout layout = odtLayoutOf(*designWith(c.placed));
        EXPECT_DOUBLE_EQ(layout.pageWidthPt, cmToPoints(c.wCm));
        EXPECT_DOUBLE_EQ(layout.pageHeightPt, cmToPoints(c.hCm));
        EXPECT_DOUBLE_EQ(layout.pictureSizePt, mmToPoints(c.sealBoundMm));
        EXPECT_DOUBLE_EQ(layout.pictureLeftPt + layout.pictureSizePt / 2, cmToPoints(c.centreXCm));
        EXPECT_DOUBLE_EQ(layout.pictureTopPt + layout.pictureSizePt / 2, cmToPoints(c.centreYCm));
    }
}

TEST(OdtLayoutTest, DefaultSheetAndPlaceInPoints) {
    auto state = std::make_unique<SealState>();
    const OdtLayout layout = odtLayoutOf(*state);
    EXPECT_NEAR(layout.pageWidthPt, 595.4, 0.05);
    EXPECT_NEAR(layout.pageHeightPt, 842.1, 0.05);
    EXPECT_NEAR(layout.pictureSizePt, 113.4, 0.05);
    // The place is the centre: 297.7 - 56.7 and 283.5 - 56.7 points.
    EXPECT_NEAR(layout.pictureLeftPt, 241.0, 0.05);
    EXPECT_NEAR(layout.pictureTopPt, 226.8, 0.05);
}

struct ZipEntry {
    QString name;
    zip_uint16_t method = 0;
    QByteArray data;
};

// Every entry of an archive, in order, read back with libzip.
std::vector<ZipEntry> readZip(const QByteArray& bytes, QString* error) {
    std::vector<ZipEntry> entries;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &ze);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_CHECKCONS | ZIP_RDONLY, &ze) : nullptr;
    if (archive == nullptr) {
        *error = QString::fromLocal8Bit(zip_error_strerror(&ze));
        if (source) zip_source_free(source);
        zip_error_fini(&ze);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        ZipEntry entry{QString::fromUtf8(st.name), st.comp_method,
                       QByteArray(qsizetype(st.size), 0)};
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file == nullptr || zip_fread(file, entry.data.data(), st.size) != zip_int64_t(st.size))
            *error = QStringLiteral("entry %1 unreadable").arg(entry.name);
        if (file) zip_fclose(file);
        entries.push_back(entry);
    }
    zip_close(archive);
    zip_error_fini(&ze);
    return entries;
}

TEST(OdtFileTest, ValidZipWithTheMimetypeFirstAndStored) {
    auto state = std::make_unique<SealState>();
    QString error;
    const QByteArray odt = buildOdt(framedSquare(500), odtLayoutOf(*state), &error);
    ASSERT_FALSE(odt.isEmpty()) << error.toStdString();

    // The local header of the first entry: stored, no extra field, and the
    // media type readable at offset 38.
    const QByteArray mime("application/vnd.oasis.opendocument.text");
    ASSERT_GT(odt.size(), 38 + mime.size());
    EXPECT_TRUE(odt.startsWith("PK\x03\x04"));
    EXPECT_EQ(qFromLittleEndian<quint16>(odt.constData() + 8), 0); // stored
    EXPECT_EQ(qFromLittleEndian<quint16>(odt.constData() + 26), 8);
    EXPECT_EQ(qFromLittleEndian<quint16>(odt.constData() + 28), 0);
    EXPECT_EQ(odt.mid(30, 8), "mimetype");
    EXPECT_EQ(odt.mid(38, mime.size()), mime);

    const auto entries = readZip(odt, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList names;
    for (const auto& e : entries) names << e.name;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("mimetype"), QStringLiteral("META-INF/manifest.xml"),
                           QStringLiteral("styles.xml"), QStringLiteral("content.xml"),
                           QStringLiteral("Pictures/seal.png")}));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].method, ZIP_CM_STORE);
    EXPECT_EQ(entries[0].data, mime);
    EXPECT_TRUE(entries[1].data.contains("Pictures/seal.png"));
    EXPECT_TRUE(entries[3].data.contains("text:anchor-type=\"page\""));
    const QImage picture = QImage::fromData(entries[4].data, "PNG");
    EXPECT_EQ(picture.size(), QSize(500, 500));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    // Ink and paper at one bit a pixel, each pixel as it was.
    EXPECT_EQ(int(uchar(entries[4].data.at(24))), 1);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
              framedSquare(500).convertToFormat(QImage::Format_RGB32));
}

// Writes a document of `seal` placed as each of `seals` places it into dir,
// and converts them all to PDF by one LibreOffice run (its start-up is the
// slow part): the PDF of seals[i] is <stem><i>.pdf. *log gets what LibreOffice
// printed.
void convertDocumentsToPdf(const QTemporaryDir& dir, const QString& stem, const QImage& seal,
                           const std::vector<PlacedSeal>& seals, QString* log) {
    QStringList documents;
    for (size_t i = 0; i < seals.size(); ++i) {
        SCOPED_TRACE(testing::Message() << seals[i]);
        QString error;
        const QByteArray odt = buildOdt(seal, odtLayoutOf(*designWith(seals[i])), &error);
        ASSERT_FALSE(odt.isEmpty()) << error.toStdString();
        documents << dir.filePath(QStringLiteral("%1%2.odt").arg(stem).arg(i));
        ASSERT_TRUE(writeFile(documents.back(), odt));
    }
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    office.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("-env:UserInstallation=") + profile,
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                             QStringLiteral("--outdir"), dir.path()} +
                     documents);
    ASSERT_TRUE(office.waitForStarted(10000)) << "LibreOffice (soffice) does not start";
    ASSERT_TRUE(office.waitForFinished(150000)) << "LibreOffice did not finish";
    *log = QString::fromLocal8Bit(office.readAll());
}

// The first page of `pdf` at `dpi`; a null picture, after a failure that says
// why, when LibreOffice made no PDF or it cannot be read.
QImage firstPage(const QString& pdf, int dpi, const QString& log) {
    if (!QFileInfo::exists(pdf)) {
        ADD_FAILURE() << "LibreOffice did not convert the document\n" << log.toStdString();
        return QImage();
    }
    QString error;
    const QImage page = renderPdfPage(pdf, dpi, &error);
    if (page.isNull()) ADD_FAILURE() << error.toStdString();
    return page;
}

// Documents for several sheets and places, all converted to PDF by one
// LibreOffice run, then looked at page by page.
TEST(OdtFileTest, LibreOfficeShowsThePageOfTheSheetAndTheSealCentredOnThePlace) {
    const std::vector<PlacedSeal> seals = {
        {21.0, 29.7, 10.5, 10.0, 40},
        {21.0, 29.7, 4.0, 24.5, 25},
        {14.8, 10.5, 7.4, 5.25, 40}, // a landscape card
        {14.8, 10.5, 11.0, 3.0, 30},
    };
    QTemporaryDir dir;
    QString log;
    ASSERT_NO_FATAL_FAILURE(
        convertDocumentsToPdf(dir, QStringLiteral("case"), framedSquare(1000), seals, &log));

    constexpr int dpi = 200;
    for (size_t i = 0; i < seals.size(); ++i) {
        const PlacedSeal& placed = seals[i];
        SCOPED_TRACE(testing::Message() << placed);
        const QImage page = firstPage(dir.filePath(QStringLiteral("case%1.pdf").arg(i)), dpi, log);
        if (page.isNull()) continue;
        const QSizeF pageMm = pageSizeMm(page, dpi);
        EXPECT_NEAR(pageMm.width(), placed.widthCm * 10, 0.5);
        EXPECT_NEAR(pageMm.height(), placed.heightCm * 10, 0.5);
        const QRectF ink = inkBoxMm(page, dpi);
        ASSERT_FALSE(ink.isEmpty()) << "no seal on the page";
        EXPECT_NEAR(ink.center().x(), placed.xCm * 10, 0.5);
        EXPECT_NEAR(ink.center().y(), placed.yCm * 10, 0.5);
        EXPECT_NEAR(ink.width(), placed.sealMm, 0.5);
        EXPECT_NEAR(ink.height(), placed.sealMm, 0.5);
    }
}

// Values out of range, as a design file may bring them, are bounded as the
// sheet fields and printing bound them: each sheet side at least 1 cm (at
// most kMaxDocumentLengthCm), the place at least 0, the seal at least 1 mm
// like the printed one. LibreOffice opens every document and shows that page.
TEST(OdtFileTest, SizesOutOfRangeGiveThePageAndTheSealThatPrintingGives) {
    const double longestMm = kMaxDocumentLengthCm * 10;
    struct Case {
        PlacedSeal placed;
        QSizeF pageMm; // expected
        QRectF inkMm;  // expected, on the page
        int dpi = 400; // the page read back in at most 32767 pixels a side
    };
    const Case cases[] = {
        {.placed = {0, 0, 0.5, 0.5, 5}, .pageMm = {10, 10}, .inkMm = {2.5, 2.5, 5, 5}},
        {.placed = {-5, 29.7, 0.5, 10, 5}, .pageMm = {10, 297}, .inkMm = {2.5, 97.5, 5, 5}},
        {.placed = {1e300, 1e-300, 0.5, 0.5, 5},
         .pageMm = {longestMm, 10},
         .inkMm = {2.5, 2.5, 5, 5},
         .dpi = 150},
        {.placed = {21, 29.7, 10.5, 10, 0}, .pageMm = {210, 297}, .inkMm = {104.5, 99.5, 1, 1}},
        {.placed = {21, 29.7, 10.5, 10, -40}, .pageMm = {210, 297}, .inkMm = {104.5, 99.5, 1, 1}},
    };
    std::vector<PlacedSeal> seals;
    for (const Case& c : cases) seals.push_back(c.placed);
    QImage seal(100, 100, QImage::Format_RGB16);
    seal.fill(Qt::black); // the ink's box is the picture itself
    QTemporaryDir dir;
    QString log;
    ASSERT_NO_FATAL_FAILURE(
        convertDocumentsToPdf(dir, QStringLiteral("bounded"), seal, seals, &log));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.placed);
        // The printout's seal has the size the document is expected to show.
        EXPECT_EQ(printPlacementOf(*designWith(c.placed)).sealMm,
                  std::max<int32_t>(c.placed.sealMm, 1));
        const int dpi = c.dpi;
        const double tolerance = std::max(0.2, 2 * 25.4 / dpi); // mm
        const QImage page =
            firstPage(dir.filePath(QStringLiteral("bounded%1.pdf").arg(i)), dpi, log);
        if (page.isNull()) continue;
        // The document's point is 0.3527 mm, LibreOffice's 1/72 inch: 0.02 %
        // more, which tells on a page 5 m long.
        const double officeMm = 25.4 / 72 / 0.3527;
        const QSizeF pageMm = pageSizeMm(page, dpi);
        EXPECT_NEAR(pageMm.width(), c.pageMm.width() * officeMm, tolerance);
        EXPECT_NEAR(pageMm.height(), c.pageMm.height() * officeMm, tolerance);
        const QRectF ink = inkBoxMm(page, dpi);
        EXPECT_FALSE(ink.isEmpty()) << "no seal on the page";
        EXPECT_NEAR(ink.left(), c.inkMm.left(), tolerance);
        EXPECT_NEAR(ink.top(), c.inkMm.top(), tolerance);
        EXPECT_NEAR(ink.width(), c.inkMm.width(), tolerance);
        EXPECT_NEAR(ink.height(), c.inkMm.height(), tolerance);
    }
}

TEST(NewDocumentTest, EveryDocumentGetsANewNameAndNoFileIsWrittenOver) {
    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 12, 17), QTime(1, 2, 3));
    const QString taken = dir.filePath(QStringLiteral("seal-20261217-010203.odt"));
    ASSERT_TRUE(writeFile(taken, "someone's document"));

    QString error;
    const QString first = writeNewDocument(dir.path(), "one", now, &error);
    const QString second = writeNewDocument(dir.path(), "two", now, &error);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("seal-20261217-010203-2.odt"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("seal-20261217-010203-3.odt"));
    EXPECT_EQ(readAll(taken), "someone's document");
}

class DocumentCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state = std::make_unique<SealState>();
        commands = std::make_unique<DeliveryCommands>(*state, dialogs);
        commands->setDocumentFolder(dir.path());
        commands->setDocumentOpener([this](const QString& path) {
            opened << path;
            return opens;
        });
    }
    std::unique_ptr<SealState> state;
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<DeliveryCommands> commands;
    QStringList opened;
    bool opens = true;
    const QImage seal = framedSquare(300);
};

TEST_F(DocumentCommandTest, RefusesWithoutAFinalSealAndWritesNothing) {
    commands->insertIntoDocument(nullptr);
    EXPECT_EQ(dialogs.messages, QStringList{kCreateSealFirst});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DocumentCommandTest, WritesANewDocumentEachTimeAndOpensIt) {
    commands->insertIntoDocument(&seal);
    commands->insertIntoDocument(&seal);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    for (const QString& path : opened) {
        EXPECT_TRUE(path.startsWith(dir.path()));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".odt")));
        EXPECT_TRUE(QFileInfo(path).size() > 0);
    }
    EXPECT_EQ(commands->lastDocument(), opened[1]);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(DocumentCommandTest, WhenNothingOpensItTheMessageSaysWhereTheDocumentIs) {
    opens = false;
    commands->insertIntoDocument(&seal);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(opened[0])) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(opened[0]));
}

TEST_F(DocumentCommandTest, UnwritableFolderIsReportedAndNothingIsOpened) {
    commands->setDocumentFolder(dir.filePath(QStringLiteral("missing/folder")));
    commands->insertIntoDocument(&seal);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("missing/folder")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST(DocumentFolderTest, OutlivesTheProgramsTemporaryFiles) {
    const QString folder = documentFolder();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(folder.startsWith(QDir::tempPath()));
}

} // namespace
} // namespace morvi
