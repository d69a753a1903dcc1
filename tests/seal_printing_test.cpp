// Printing the seal at its true size: the destination rules of both paths, and
// real printouts (QPrinter's PDF output and a CUPS queue with cups-pdf) looked
// at with pdftoppm: the seal's square must be S mm and centred on the place
// measured from the paper's corner, within 0.5 mm.
#include "output/delivery_commands.h"
#include "output/seal_printing.h"
#include "support/gui_test_environment.h"
#include "support/pdf_pages.h"
#include "support/placed_seals.h"
#include "support/recording_dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::framedSquare;
using testing_support::inkBoxMm;
using testing_support::pageSizeMm;
using testing_support::renderPdfPage;

// Checks the seal's print geometry in three layers. The rectangle functions are first called with
// plain numbers; then printSeal and printSealToPdf produce pages that are rendered and measured;
// last, DeliveryCommands is driven with a dialog class that answers for the user. The PrintCase
// rows feed both the PDF test and the CUPS test, and expectPrintedAt measures for them and for the
// command test. The CUPS test submits its whole table before it waits for a file, and needs the
// scheduler and the queue up beforehand.
constexpr int kDpi = 200; // pages are looked at with 0.127 mm pixels
constexpr double kToleranceMm = 0.5;

TEST(SealPrintRectTest, FortyMillimetresAtSixHundredDpiOnBothPaths) {
    // 600 x 40 / 25.4 = 944.9 dots; the centre 600 / 2.54 x 10.5 = 2480.3.
    const SealPrintPlacement p{40, 10.5, 10.0};
    const QRect byDefault = sealPrintRect(600, 600, QSize(1000, 1000), p);
    // The left edge follows from the figures above: 2480 - 945 / 2 = 2480 - 472 = 2008, the half
    // being an integer division.
    EXPECT_EQ(byDefault.left(), 2008);
    EXPECT_EQ(byDefault.width(), 945);
    EXPECT_EQ(byDefault.height(), 945);
    const QRect ex = sealPrintRectEx(600, 600, p);
    EXPECT_EQ(ex.left(), 2008);
    EXPECT_EQ(ex.width(), 945);
}

TEST(SealPrintRectTest, SizeDoesNotDependOnTheBitmapAndCornerUsesIntegerHalves) {
    struct Case {
        double dpiX, dpiY;
        int bitmap, sealMm;
        double x, y;
    };
    // Each axis must use its own resolution. At 1200 x 300 dpi, 13 mm is 614 dots wide (614.2) and
    // 154 high (153.5); the corner is then 1559 - 307 = 1252 and 909 - 77 = 832.
    for (const Case c : {Case{600, 600, 250, 40, 0, 0}, Case{1200, 300, 2800, 13, 3.3, 7.7},
                         Case{300, 300, 1001, 200, 20, 28.5}, Case{72, 72, 1000, 1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.dpiX << "x" << c.dpiY << " dpi, " << c.bitmap
                                        << " px, " << c.sealMm << " mm");
        const SealPrintPlacement p{c.sealMm, c.x, c.y};
        const QRect r = sealPrintRect(c.dpiX, c.dpiY, QSize(c.bitmap, c.bitmap), p);
        // Rounding to the nearest dot moves a length by half a dot at most; the 1e-9 absorbs
        // floating-point error at that limit.
        EXPECT_NEAR(r.width(), c.dpiX * c.sealMm / 25.4, 0.5 + 1e-9);
        EXPECT_NEAR(r.height(), c.dpiY * c.sealMm / 25.4, 0.5 + 1e-9);
        // The half is taken from the already rounded width, so another order of rounding can show
        // up as one dot. At place 0 the corner is 0 - 472 = -472: a seal hanging over the paper's
        // edge is not pushed back.
        EXPECT_EQ(r.left(), std::lround(c.dpiX / 2.54 * c.x) - r.width() / 2);
        EXPECT_EQ(r.top(), std::lround(c.dpiY / 2.54 * c.y) - r.height() / 2);
        const QRect ex = sealPrintRectEx(c.dpiX, c.dpiY, p);
        EXPECT_LE(std::abs(ex.width() - r.width()), 1);
        EXPECT_LE(std::abs(ex.left() - r.left()), 1);
    }
}

TEST(SealPrintRectTest, AbsurdPlacesStayInsideTheDeviceRange) {
    // 1e300 cm is far more dots than an int holds, and converting such a double to int is
    // undefined in C++. Only the signs are compared, so the exact limit is left open, while the
    // width must stay 1200 x 40 / 25.4 = 1889.8, rounded.
    const QRect r = sealPrintRect(1200, 1200, QSize(1000, 1000), {40, 1e300, -1e300});
    EXPECT_GT(r.left(), 0);
    EXPECT_LT(r.top(), 0);
    EXPECT_EQ(r.width(), 1890);
}

// One printout: paper, seal size, place and path.
struct PrintCase {
    QPageSize::PageSizeId paper;
    int sealMm;
    // The seal's centre, not its corner, measured from the paper's top left corner.
    double xCm, yCm;
    bool exMethod;
};

// Every seal lies wholly on its sheet, since a cut one would measure too small: the last row
// covers 95 to 125 mm across and 160 to 190 mm down on an A5 sheet of 148 x 210 mm. A row added
// here is printed by the CUPS test as well.
const PrintCase kPrintCases[] = {
    {QPageSize::A4, 40, 10.5, 10.0, false},
    {QPageSize::A4, 25, 4.0, 25.0, true},
    {QPageSize::A5, 40, 7.4, 5.0, false},
    {QPageSize::A5, 30, 11.0, 17.5, true},
};

std::string describe(const PrintCase& c) {
    return QPageSize(c.paper).name().toStdString() + ", " + std::to_string(c.sealMm) + " mm at (" +
           std::to_string(c.xCm) + ", " + std::to_string(c.yCm) + ") cm" +
           (c.exMethod ? ", EX" : "");
}

// An ASSERT in here leaves only this helper, so the calling test carries on with its next row.
void expectPrintedAt(const QString& pdf, const PrintCase& c) {
    QString error;
    const QImage page = renderPdfPage(pdf, kDpi, &error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    const QSizeF paper = QPageSize(c.paper).size(QPageSize::Millimeter);
    const QSizeF pageMm = pageSizeMm(page, kDpi);
    EXPECT_NEAR(pageMm.width(), paper.width(), 1.0);
    EXPECT_NEAR(pageMm.height(), paper.height(), 1.0);
    const QRectF ink = inkBoxMm(page, kDpi);
    // A blank page stops here with its own message, because the centre of an empty box says
    // nothing about the place.
    ASSERT_FALSE(ink.isEmpty()) << "nothing printed";
    EXPECT_NEAR(ink.center().x(), c.xCm * 10, kToleranceMm);
    EXPECT_NEAR(ink.center().y(), c.yCm * 10, kToleranceMm);
    // Sides and centre are compared separately: a wrong scale shows in the sides, a wrong origin
    // in the centre.
    EXPECT_NEAR(ink.width(), c.sealMm, kToleranceMm);
    EXPECT_NEAR(ink.height(), c.sealMm, kToleranceMm);
}

TEST(SealPrintingTest, PdfOutputPutsTheSealCentredOnThePlaceFromThePaperCorner) {
    const QImage seal = framedSquare(1000);
    QTemporaryDir dir;
    for (const PrintCase& c : kPrintCases) {
        SCOPED_TRACE(describe(c));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The rows can share one file name because each page is measured before the next row
        // overwrites it.
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        printer.setOutputFileName(pdf);
        // The margins set below are uneven on purpose of the check: a place counted from the
        // printable area would land 15 mm too far right and 20 mm too low.
        printer.setPageSize(QPageSize(c.paper));
        // Margins of the printable area must not move the seal.
        printer.setPageMargins(QMarginsF(15, 20, 10, 5), QPageLayout::Millimeter);
        QString error;
        ASSERT_TRUE(printSeal(printer, seal, {c.sealMm, c.xCm, c.yCm}, c.exMethod, &error))
            << error.toStdString();
        // The printer still exists at this point, so the file has to be complete when printSeal
        // returns, not when the printer is destroyed.
        expectPrintedAt(pdf, c);
    }
}

TEST(SealPrintingTest, PdfOfADesignTakesTheSheetAsPaperUprightOrTurned) {
    const QImage seal = framedSquare(1000);
    QTemporaryDir dir;
    // Sheet width and height come first, then the place, then the seal in millimetres. The second
    // sheet would measure 210 mm across instead of 297 if it were turned upright.
    const testing_support::PlacedSeal placements[] = {
        {21, 29.7, 10.5, 10, 40}, {29.7, 21, 20, 6, 35}, {10, 10, 5, 5, 50}};
    for (const auto& c : placements) {
        SCOPED_TRACE(testing::Message() << c);
        const auto state = testing_support::designWith(c);
        const QString pdf = dir.filePath(QStringLiteral("design.pdf"));
        QString error;
        ASSERT_TRUE(printSealToPdf(seal, *state, pdf, &error)) << error.toStdString();
        const QImage page = renderPdfPage(pdf, kDpi, &error);
        ASSERT_FALSE(page.isNull()) << error.toStdString();
        const QSizeF pageMm = pageSizeMm(page, kDpi);
        EXPECT_NEAR(pageMm.width(), c.widthCm * 10, 0.5);
        EXPECT_NEAR(pageMm.height(), c.heightCm * 10, 0.5);
        const QRectF ink = inkBoxMm(page, kDpi);
        EXPECT_NEAR(ink.center().x(), c.xCm * 10, kToleranceMm);
        EXPECT_NEAR(ink.center().y(), c.yCm * 10, kToleranceMm);
        EXPECT_NEAR(ink.width(), c.sealMm, kToleranceMm);
    }
}

TEST(SealPrintingTest, UnwritableOutputIsReportedNotPrinted) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
    QString error;
    EXPECT_FALSE(printSeal(printer, framedSquare(300), {}, false, &error));
    // The message has to name the file, so that the user can tell which path could not be written.
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent-folder/out.pdf")))
        << error.toStdString();
}

// The CUPS queue that scripts/start-cups.sh adds; cups-pdf writes its files there.
const QString kQueue = QStringLiteral("MorviTestPDF");
const QString kQueueOutput = QStringLiteral("/var/spool/cups-pdf-morvitest");

// The CUPS tools answer in the user's language; the texts compared here are
// their C locale's.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so setting this one is enough.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    // A program that cannot be started ends here too, as waitForFinished returns false for it.
    if (!process.waitForFinished(20000)) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

// The file cups-pdf made of the job titled title, waiting for it to appear
// complete; empty when none came within the time.
QString waitForCupsPdf(const QString& title, QDeadlineTimer deadline) {
    // The deadline is a fixed point in time, so calls given the same one share its span instead of
    // each getting a full one.
    const QDir out(kQueueOutput);
    while (!deadline.hasExpired()) {
        // The pattern matches whatever begins with the title, so titles ending in a number stay
        // distinct while none is the beginning of another.
        const QStringList found =
            out.entryList({title + QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        // lpstat -o lists unfinished jobs as queue name, hyphen and number. Any such entry delays
        // the answer, so the wait lasts until the whole queue is empty, not just until the titled
        // job is done.
        if (!found.isEmpty()) {
            // cups-pdf writes through Ghostscript; the file is whole once the
            // job has left the queue.
            if (!run(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue})
                     .contains(kQueue + QLatin1Char('-')))
                return out.filePath(found.first());
        }
        QThread::msleep(200);
    }
    return {};
}

TEST(SealPrintingTest, CupsQueuePrintsTheSealCentredOnThePlaceAtItsSize) {
    // The test command starts the scheduler and adds the queue
    // (scripts/start-cups.sh); without them this test fails, never skips.
    ASSERT_EQ(run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).trimmed(),
              QStringLiteral("scheduler is running"))
        << "the CUPS scheduler is not running: start it with scripts/start-cups.sh";
    ASSERT_TRUE(run(QStringLiteral("lpstat"), {QStringLiteral("-p"), kQueue})
                    .contains(QStringLiteral("printer ") + kQueue))
        << "the CUPS queue " << kQueue.toStdString()
        << " is missing: add it with scripts/start-cups.sh";

    const QImage seal = framedSquare(1000);
    // The process id keeps this run's files apart from those an earlier run may have left in the
    // folder.
    const QString stem = QStringLiteral("morvi-test-%1-").arg(QCoreApplication::applicationPid());
    // All jobs go in first; the queue works through them while we wait.
    int n = 0;
    for (const PrintCase& c : kPrintCases) {
        SCOPED_TRACE(describe(c));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kQueue);
        ASSERT_TRUE(printer.isValid()) << "Qt does not see the queue " << kQueue.toStdString();
        // Only the native format sends the job through CUPS; with PdfFormat Qt would write the
        // file itself.
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        printer.setDocName(stem + QString::number(++n));
        printer.setPageSize(QPageSize(c.paper));
        QString error;
        ASSERT_TRUE(printSeal(printer, seal, {c.sealMm, c.xCm, c.yCm}, c.exMethod, &error))
            << error.toStdString();
    }
    // One limit of 90 seconds serves all the rows together, counted from the last submission.
    const QDeadlineTimer deadline(90000);
    // Counting again from 0 in the same table order gives each row the title its job was submitted
    // under.
    n = 0;
    for (const PrintCase& c : kPrintCases) {
        SCOPED_TRACE(describe(c));
        const QString pdf = waitForCupsPdf(stem + QString::number(++n), deadline);
        ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing into " << kQueueOutput.toStdString();
        expectPrintedAt(pdf, c);
        // A failed measurement does not end the loop, so the file is removed in that case too.
        QFile::remove(pdf);
    }
}

// Dialogs whose print dialog sends the job to a PDF file.
class PdfPrintDialogs : public testing_support::RecordingDialogs {
  public:
    QString outputFile;
    int printDialogs = 0;
    // The call is counted before outputFile is looked at, so a cancelled dialog counts as well.
    // The page is set to A4 because the command test measures its output against that paper.
    bool choosePrinter(QPrinter& printer) override {
        ++printDialogs;
        if (outputFile.isEmpty()) return false; // cancelled
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    }
};

TEST(PrintCommandTest, RefusesWithoutAFinalSealBeforeAnyDialog) {
    auto state = std::make_unique<SealState>();
    PdfPrintDialogs dialogs;
    DeliveryCommands commands(*state, dialogs);
    commands.print(nullptr, false);
    commands.print(nullptr, true);
    EXPECT_EQ(dialogs.messages, (QStringList{kCreateSealFirst, kCreateSealFirst}));
    // A count of 0 shows that both paths refused before asking for a printer.
    EXPECT_EQ(dialogs.printDialogs, 0);
}

TEST(PrintCommandTest, PrintsTheDesignsPlaceAndSizeOrNothingWhenCancelled) {
    auto state = std::make_unique<SealState>();
    // All three values differ from a new SealState's 40 mm at (10.5, 10), so a command that
    // ignored the design would be caught.
    state->sealSizeMm = 30;
    state->sealPosXCm = 6.0;
    state->sealPosYCm = 20.0;
    const QImage seal = framedSquare(800);
    QTemporaryDir dir;
    PdfPrintDialogs dialogs;
    DeliveryCommands commands(*state, dialogs);

    commands.print(&seal, false); // cancelled: no output file is set
    EXPECT_EQ(dialogs.printDialogs, 1);

    dialogs.outputFile = dir.filePath(QStringLiteral("command.pdf"));
    commands.print(&seal, false);
    // Checked after both calls, so it also shows that cancelling brought up no message.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    expectPrintedAt(dialogs.outputFile, {QPageSize::A4, 30, 6.0, 20.0, false});
}

} // namespace
} // namespace morvi
