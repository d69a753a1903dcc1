// The word-processor document: its lengths in points, the zip layout
// OpenDocument requires, the page and the seal as LibreOffice lays them out,
// new names every time, and the command around it.
#include "output/delivery_commands.h"
#include "output/odt_document.h"
#include "output/seal_printing.h"
#include "output/sheet_placement.h"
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
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>
#include <zip.h>

namespace morvi {
namespace {

using testing_support::designWith;
using testing_support::framedSquare;
using testing_support::inkBoxMm;
using testing_support::inkDistancePx;
using testing_support::patternedSquare;
using testing_support::pdfPageSizeMm;
using testing_support::PlacedSeal;
using testing_support::readAll;
using testing_support::RecordingDialogs;
using testing_support::renderPdfPage;
using testing_support::writeFile;

// As the sheet fields and printing take them: each side at least 1 cm, the
// place at least 0, the seal at least 1 mm; a value that is no number takes
// its lower bound, and nothing is longer than kMaxSheetLengthCm.
TEST(OdtLayoutTest, ValuesOutOfRangeAreBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double maxCm = kMaxSheetLengthCm;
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

// What of a seal of 1000 pixels shows on the page, in millimetres: the page
// cuts it off as paper cuts off the printout, inside a pixel where its edge
// falls there.
TEST(OdtPictureTest, ThePageCutsTheSealOffAtItsEdges) {
    struct Case {
        PlacedSeal placed;
        QRect pixels;     // expected
        QRectF frameMm;   // expected, from the page's corner
        QMarginsF clipMm; // expected
    };
    const Case cases[] = {
        // On the page: the whole seal, nothing cut.
        {{21, 29.7, 10.5, 10, 40}, {0, 0, 1000, 1000}, {85, 80, 40, 40}, {}},
        // In the corner: the quarter on the page.
        {{21, 29.7, 0, 0, 40}, {500, 500, 500, 500}, {0, 0, 20, 20}, {}},
        // Past the left edge inside pixel 247 (9.9 mm off the page at 0.04 mm
        // a pixel), past the top edge between pixels 374 and 375.
        {{21, 29.7, 1.01, 0.5, 40}, {247, 375, 753, 625}, {0, 0, 30.1, 25}, {0.02, 0, 0, 0}},
        // Past the right and the bottom edges inside pixels 766 and 666.
        {{14.8, 10.5, 14.0, 10.0, 30}, {0, 0, 767, 667}, {125, 85, 23, 20}, {0, 0, 0.01, 0.01}},
        // Larger than the page: the page shows the seal's middle.
        {{3.0, 2.0, 1.2, 0.7, 200}, {440, 465, 150, 100}, {0, 0, 30, 20}, {}},
        // Off the page: nothing shows.
        {{21, 29.7, 30, 10, 40}, {}, {}, {}},
        {{21, 29.7, 10.5, 31.7, 40}, {}, {}, {}},
    };
    const double mmPerPoint = 0.3527;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placed);
        const OdtPicture shown =
            odtPictureOf(odtLayoutOf(*designWith(c.placed)), QSize(1000, 1000));
        EXPECT_EQ(shown.pixels, c.pixels);
        if (c.pixels.isEmpty()) continue;
        const QRectF frameMm(shown.framePt.topLeft() * mmPerPoint,
                             shown.framePt.size() * mmPerPoint);
        EXPECT_NEAR(frameMm.left(), c.frameMm.left(), 1e-9);
        EXPECT_NEAR(frameMm.top(), c.frameMm.top(), 1e-9);
        EXPECT_NEAR(frameMm.width(), c.frameMm.width(), 1e-9);
        EXPECT_NEAR(frameMm.height(), c.frameMm.height(), 1e-9);
        EXPECT_NEAR(shown.clipPt.left() * mmPerPoint, c.clipMm.left(), 1e-9);
        EXPECT_NEAR(shown.clipPt.top() * mmPerPoint, c.clipMm.top(), 1e-9);
        EXPECT_NEAR(shown.clipPt.right() * mmPerPoint, c.clipMm.right(), 1e-9);
        EXPECT_NEAR(shown.clipPt.bottom() * mmPerPoint, c.clipMm.bottom(), 1e-9);
    }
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
// slow part): the PDF of seals[i] is <stem><i>.pdf. The pictures go into the
// PDF as they are, neither scaled down nor compressed with loss, so that the
// PDF shows where the document puts their pixels. *log gets what LibreOffice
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
    const QString pdfAsItIs =
        QStringLiteral("pdf:writer_pdf_Export:{"
                       "\"ReduceImageResolution\":{\"type\":\"boolean\",\"value\":\"false\"},"
                       "\"UseLosslessCompression\":{\"type\":\"boolean\",\"value\":\"true\"}}");
    office.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("-env:UserInstallation=") + profile,
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), pdfAsItIs, QStringLiteral("--outdir"),
                             dir.path()} +
                     documents);
    ASSERT_TRUE(office.waitForStarted(10000)) << "LibreOffice (soffice) does not start";
    ASSERT_TRUE(office.waitForFinished(150000)) << "LibreOffice did not finish";
    *log = QString::fromLocal8Bit(office.readAll());
}

// The page of a PDF and where its ink lies, looked at coarsely: enough to
// find the part of the page worth a close look.
struct PdfPage {
    QSizeF sizeMm;
    QRectF inkMm; // empty when the page is blank
};

// The first page of pdf; nullopt, after a failure that says why, when there is
// no PDF or it cannot be read.
std::optional<PdfPage> lookAt(const QString& pdf, const QString& log) {
    if (!QFileInfo::exists(pdf)) {
        ADD_FAILURE() << pdf.toStdString() << " was not made\n" << log.toStdString();
        return std::nullopt;
    }
    QString error;
    const QSizeF sizeMm = pdfPageSizeMm(pdf, &error);
    // At most 8000 pixels along the page, whatever its length.
    const int dpi = int(std::min(100.0, 8000 * 25.4 / std::max(sizeMm.width(), sizeMm.height())));
    const QImage page = sizeMm.isEmpty() ? QImage() : renderPdfPage(pdf, dpi, &error);
    if (page.isNull()) {
        ADD_FAILURE() << error.toStdString();
        return std::nullopt;
    }
    // Ink that a coarse pixel only touches counts: thin lines of ink come out
    // light grey.
    const double pixelMm = 25.4 / dpi;
    QRectF ink = inkBoxMm(page, dpi, 255);
    if (!ink.isEmpty()) ink.adjust(-pixelMm, -pixelMm, pixelMm, pixelMm);
    return PdfPage{sizeMm, ink};
}

// The printout's ink and the document's are looked at closely, in pixels of
// 0.01 mm, where either has some.
constexpr int kCloseDpi = 2400;
constexpr double kSameInkMm = 0.05;

// Documents for several sheets and places, all converted to PDF by one
// LibreOffice run, each against the printout of its design on paper of the
// sheet's size: the page is the sheet, and its ink lies within 0.05 mm of the
// printout's, the parts of a seal past the page's edges cut off as the paper
// cuts them off. The printout's paper is the sheet in whole points, so only
// the part of the page both hold is compared. The seal's pattern repeats
// nowhere, so any part of it out of its place shows.
TEST(OdtFileTest, LibreOfficeShowsWhatThePrintoutShows) {
    const std::vector<PlacedSeal> seals = {
        {21.0, 29.7, 10.5, 10.0, 40},
        {21.0, 29.7, 4.0, 24.5, 25},
        {14.8, 10.5, 7.4, 5.25, 40}, // a landscape card
        {14.8, 10.5, 11.0, 3.0, 30},
        // Seals that reach past the page's edges: the paper cuts them off.
        {21.0, 29.7, 0, 0, 40},       // in the corner
        {21.0, 29.7, 1.01, 0.5, 40},  // past the left and the top edges
        {14.8, 10.5, 14.0, 10.0, 30}, // past the right and the bottom edges
        {0.5, 0.4, 0.5, 0.5, 40},     // on a sheet below 1 cm, which is 1 x 1 cm
        {3.0, 2.0, 1.23, 0.71, 200},  // larger than the page, cut inside pixels
        {21.0, 29.7, 30.0, 10.0, 40}, // wholly off the sheet: the page is blank
        // Values out of range, as a design file may bring them, are bounded
        // as printing bounds them.
        {21.0, 29.7, -3, -1e300, 40}, // a negative place is 0
        {0, 0, 0.5, 0.5, 5},
        {-5, 29.7, 0.5, 10, 5},
        {1e300, 1e-300, 0.5, 0.5, 5},
        {21, 29.7, 10.5, 10, 0},
        {21, 29.7, 10.5, 10, -40},
    };
    const QImage seal = patternedSquare(1000);
    QTemporaryDir dir;
    QString log;
    ASSERT_NO_FATAL_FAILURE(
        convertDocumentsToPdf(dir, QStringLiteral("document"), seal, seals, &log));

    for (size_t i = 0; i < seals.size(); ++i) {
        SCOPED_TRACE(testing::Message() << seals[i]);
        const auto design = designWith(seals[i]);
        const QString printout = dir.filePath(QStringLiteral("printout%1.pdf").arg(i));
        QString error;
        ASSERT_TRUE(printSealToPdf(seal, *design, printout, &error)) << error.toStdString();
        const QString document = dir.filePath(QStringLiteral("document%1.pdf").arg(i));
        const std::optional<PdfPage> ofDocument = lookAt(document, log);
        const std::optional<PdfPage> ofPrintout = lookAt(printout, log);
        if (!ofDocument || !ofPrintout) continue;

        const BoundedSheet sheet = boundedSheetOf(*design);
        EXPECT_NEAR(ofDocument->sizeMm.width(), sheet.widthCm * 10, kSameInkMm);
        EXPECT_NEAR(ofDocument->sizeMm.height(), sheet.heightCm * 10, kSameInkMm);
        // QPrinter's paper is whole points: its own for a standard size (A5 is
        // 420 x 595), the nearest for another.
        const double pointMm = 25.4 / 72;
        EXPECT_NEAR(ofPrintout->sizeMm.width(), sheet.widthCm * 10, pointMm);
        EXPECT_NEAR(ofPrintout->sizeMm.height(), sheet.heightCm * 10, pointMm);

        const QRectF bothPages(QPointF(0, 0), ofDocument->sizeMm.boundedTo(ofPrintout->sizeMm));
        const QRectF window = ofDocument->inkMm.united(ofPrintout->inkMm) & bothPages;
        EXPECT_EQ(ofDocument->inkMm.isEmpty(), ofPrintout->inkMm.isEmpty());
        if (window.isEmpty()) continue; // both blank
        const double pixelsPerMm = kCloseDpi / 25.4;
        const QRect pixels(QPoint(int(std::floor(window.left() * pixelsPerMm)),
                                  int(std::floor(window.top() * pixelsPerMm))),
                           QPoint(int(std::floor(window.right() * pixelsPerMm)) - 1,
                                  int(std::floor(window.bottom() * pixelsPerMm)) - 1));
        const QImage documentInk = renderPdfPage(document, kCloseDpi, &error, 1, pixels);
        const QImage printoutInk = renderPdfPage(printout, kCloseDpi, &error, 1, pixels);
        ASSERT_FALSE(documentInk.isNull() || printoutInk.isNull()) << error.toStdString();
        const int closePx = int(kSameInkMm * pixelsPerMm);
        EXPECT_LE(inkDistancePx(documentInk, printoutInk, closePx), closePx)
            << "the ink lies more than " << kSameInkMm << " mm from the printout's";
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
