#include "output/odt_document.h"

#include "output/seal_png.h"
#include "output/sheet_placement.h"
#include "platform/file_write.h"
#include "platform/system_reason.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include <zip.h>

namespace morvi {

double cmToPoints(double cm) {
    return cm * 1000 / 35.27;
}

double mmToPoints(double mm) {
    return mm * 100 / 35.27;
}

OdtLayout odtLayoutOf(const SealState& state) {
    const BoundedSheet sheet = boundedSheetOf(state);
    OdtLayout layout;
    layout.pageWidthPt = cmToPoints(sheet.widthCm);
    layout.pageHeightPt = cmToPoints(sheet.heightCm);
    layout.pictureSizePt = mmToPoints(sheet.sealMm);
    // The place is the seal's centre, as the thumbnail and the printout take it.
    layout.pictureLeftPt = cmToPoints(sheet.xCm) - layout.pictureSizePt / 2;
    layout.pictureTopPt = cmToPoints(sheet.yCm) - layout.pictureSizePt / 2;
    return layout;
}

namespace {

// One axis of the part of the seal that shows: the seal from `start` to
// start + size, `count` pixels across, on a page from 0 to `page`.
struct ShownSpan {
    int first = 0; // the pixels first to last - 1 reach onto the page
    int last = 0;
    double from = 0; // where they show
    double to = 0;
    double clipBefore = 0; // how far they reach past `from` and `to`
    double clipAfter = 0;
};

// Where the page's edge meets a pixel's, rounding leaves a trace of a pixel:
// a millionth of one is none, so no pixel wholly off the page is taken.
constexpr double kPixelTrace = 1e-6;

double pixelEdge(double pixels) {
    const double whole = std::round(pixels);
    return std::abs(pixels - whole) < kPixelTrace ? whole : pixels;
}

double clipLength(double length, double pitch) {
    return length > pitch * kPixelTrace ? length : 0.0;
}

ShownSpan shownSpan(double start, double size, double page, int count) {
    ShownSpan span;
    if (count <= 0) return span;
    const double pitch = size / count;
    span.from = std::max(start, 0.0);
    span.to = std::min(start + size, page);
    if (!(span.to - span.from > pitch * kPixelTrace)) return {}; // no pixels
    span.first = std::clamp(int(std::floor(pixelEdge((span.from - start) / pitch))), 0, count - 1);
    span.last =
        std::clamp(int(std::ceil(pixelEdge((span.to - start) / pitch))), span.first + 1, count);
    span.clipBefore = clipLength(span.from - (start + span.first * pitch), pitch);
    span.clipAfter = clipLength(start + span.last * pitch - span.to, pitch);
    return span;
}

} // namespace

OdtPicture odtPictureOf(const OdtLayout& layout, QSize bitmap) {
    const ShownSpan x =
        shownSpan(layout.pictureLeftPt, layout.pictureSizePt, layout.pageWidthPt, bitmap.width());
    const ShownSpan y =
        shownSpan(layout.pictureTopPt, layout.pictureSizePt, layout.pageHeightPt, bitmap.height());
    OdtPicture picture;
    if (x.first == x.last || y.first == y.last) return picture;
    picture.pixels = QRect(QPoint(x.first, y.first), QPoint(x.last - 1, y.last - 1));
    picture.framePt = QRectF(QPointF(x.from, y.from), QPointF(x.to, y.to));
    picture.clipPt = QMarginsF(x.clipBefore, y.clipBefore, x.clipAfter, y.clipAfter);
    return picture;
}

namespace {

const char kMimeType[] = "application/vnd.oasis.opendocument.text";
const char kPictureName[] = "Pictures/seal.png";

// Our point is 0.3527 mm; a word processor's is 1/72 inch, 0.02 % longer,
// which would move the seal on an A4 page by 0.06 mm from where the printout
// puts it. The file gives its lengths in millimetres instead.
constexpr double kMmPerPoint = 0.3527;

QString mmText(double mm) {
    return QString::number(mm, 'f', 4) + QStringLiteral("mm");
}

QString lengthText(double points) {
    return mmText(points * kMmPerPoint);
}

QByteArray manifestXml(bool withPicture) {
    QByteArray xml =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<manifest:manifest "
                          "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                          "manifest:version=\"1.2\">\n"
                          " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
                          "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
                          " <manifest:file-entry manifest:full-path=\"content.xml\" "
                          "manifest:media-type=\"text/xml\"/>\n"
                          " <manifest:file-entry manifest:full-path=\"styles.xml\" "
                          "manifest:media-type=\"text/xml\"/>\n");
    if (withPicture)
        xml += QByteArrayLiteral(" <manifest:file-entry manifest:full-path=\"Pictures/seal.png\" "
                                 "manifest:media-type=\"image/png\"/>\n");
    return xml + QByteArrayLiteral("</manifest:manifest>\n");
}

const char kNamespaces[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\"";

QByteArray stylesXml(const OdtLayout& layout) {
    // Margins for typing on the page, never more than a quarter of a side;
    // the picture is anchored to the page and does not move with them.
    const double margin =
        std::min({cmToPoints(2.0), layout.pageWidthPt / 4, layout.pageHeightPt / 4});
    const bool landscape = layout.pageWidthPt > layout.pageHeightPt;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<office:document-styles %1>\n"
                          " <office:automatic-styles>\n"
                          "  <style:page-layout style:name=\"pm1\">\n"
                          "   <style:page-layout-properties fo:page-width=\"%2\" "
                          "fo:page-height=\"%3\" style:print-orientation=\"%4\" "
                          "fo:margin-top=\"%5\" fo:margin-bottom=\"%5\" fo:margin-left=\"%5\" "
                          "fo:margin-right=\"%5\"/>\n"
                          "  </style:page-layout>\n"
                          " </office:automatic-styles>\n"
                          " <office:master-styles>\n"
                          "  <style:master-page style:name=\"Standard\" "
                          "style:page-layout-name=\"pm1\"/>\n"
                          " </office:master-styles>\n"
                          "</office:document-styles>\n")
        .arg(QLatin1String(kNamespaces), lengthText(layout.pageWidthPt),
             lengthText(layout.pageHeightPt),
             landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
             lengthText(margin))
        .toUtf8();
}

// The part of the seal that shows, as the document holds it: the frame on the
// page and, when the frame ends at the page's edges inside a pixel, the clip
// of that pixel's rest. A reader takes the picture's size from its dots per
// metre, whole numbers, so the clip is measured as they measure the picture.
struct ShownPicture {
    QImage pixels;
    QRectF framePt;
    QMarginsF clipMm;
};

ShownPicture shownPicture(const QImage& seal, const OdtLayout& layout) {
    const OdtPicture part = odtPictureOf(layout, seal.size());
    if (part.pixels.isEmpty()) return {};
    ShownPicture shown{seal.copy(part.pixels), part.framePt, {}};
    const double pitchXMm = layout.pictureSizePt * kMmPerPoint / seal.width();
    const double pitchYMm = layout.pictureSizePt * kMmPerPoint / seal.height();
    shown.pixels.setDotsPerMeterX(std::max(1, qRound(1000 / pitchXMm)));
    shown.pixels.setDotsPerMeterY(std::max(1, qRound(1000 / pitchYMm)));
    const double statedX = 1000.0 / shown.pixels.dotsPerMeterX() / pitchXMm;
    const double statedY = 1000.0 / shown.pixels.dotsPerMeterY() / pitchYMm;
    shown.clipMm = QMarginsF(
        part.clipPt.left() * kMmPerPoint * statedX, part.clipPt.top() * kMmPerPoint * statedY,
        part.clipPt.right() * kMmPerPoint * statedX, part.clipPt.bottom() * kMmPerPoint * statedY);
    return shown;
}

QString clipProperty(const QMarginsF& clipMm) {
    if (clipMm.isNull()) return QString();
    return QStringLiteral(" fo:clip=\"rect(%1, %2, %3, %4)\"")
        .arg(mmText(clipMm.top()), mmText(clipMm.right()), mmText(clipMm.bottom()),
             mmText(clipMm.left()));
}

QByteArray contentXml(const ShownPicture& shown) {
    // Nothing of a seal wholly off the page shows: no frame.
    const QString frame =
        shown.pixels.isNull()
            ? QString()
            : QStringLiteral("   <draw:frame draw:style-name=\"fr1\" draw:name=\"seal\" "
                             "text:anchor-type=\"page\" text:anchor-page-number=\"1\" svg:x=\"%1\" "
                             "svg:y=\"%2\" svg:width=\"%3\" svg:height=\"%4\" draw:z-index=\"0\">\n"
                             "    <draw:image xlink:href=\"%5\" xlink:type=\"simple\" "
                             "xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>\n"
                             "   </draw:frame>\n")
                  .arg(lengthText(shown.framePt.left()), lengthText(shown.framePt.top()),
                       lengthText(shown.framePt.width()), lengthText(shown.framePt.height()),
                       QLatin1String(kPictureName));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document-content %1>\n"
               " <office:automatic-styles>\n"
               "  <style:style style:name=\"fr1\" style:family=\"graphic\">\n"
               "   <style:graphic-properties style:wrap=\"run-through\" "
               "style:run-through=\"foreground\" style:vertical-pos=\"from-top\" "
               "style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\" "
               "style:horizontal-rel=\"page\" fo:border=\"none\" fo:padding=\"0pt\"%2/>\n"
               "  </style:style>\n"
               " </office:automatic-styles>\n"
               " <office:body>\n"
               "  <office:text>\n"
               "%3"
               "   <text:p/>\n"
               "  </office:text>\n"
               " </office:body>\n"
               "</office:document-content>\n")
        .arg(QLatin1String(kNamespaces), clipProperty(shown.clipMm), frame)
        .toUtf8();
}

// The archive is built in memory, so running out of it is the failure to
// expect; libzip's own texts are English and are not shown.
QString zipFailure(zip_error_t* error) {
    QString reason;
    const int code = zip_error_code_zip(error);
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        reason = systemReason(zip_error_code_system(error));
    else if (code == ZIP_ER_MEMORY)
        reason = systemReason(ENOMEM);
    else if (code == ZIP_ER_ZLIB)
        reason = QStringLiteral("ошибка сжатия данных");
    else
        reason = QStringLiteral("ошибка библиотеки упаковки с кодом %1").arg(code);
    return QStringLiteral("ошибка упаковки документа: %1").arg(reason);
}

QString zipFailure(zip_t* archive) {
    return zipFailure(zip_get_error(archive));
}

// The archive is built in memory; the caller writes the bytes where it likes.
class MemoryZip {
  public:
    MemoryZip() {
        zip_error_init(&error_);
        source_ = zip_source_buffer_create(nullptr, 0, 0, &error_);
        if (source_ == nullptr) return;
        archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error_);
        if (archive_ == nullptr) return;
        zip_source_keep(source_); // kept past zip_close to read the bytes back
    }
    ~MemoryZip() {
        if (archive_ != nullptr) zip_discard(archive_);
        if (source_ != nullptr) zip_source_free(source_);
        zip_error_fini(&error_);
    }
    MemoryZip(const MemoryZip&) = delete;
    MemoryZip& operator=(const MemoryZip&) = delete;

    bool ok(QString* why) {
        if (archive_ != nullptr) return true;
        *why = zipFailure(&error_);
        return false;
    }

    // data must live until finish().
    bool add(const char* name, const QByteArray& data, bool stored, QString* why) {
        zip_source_t* entry = zip_source_buffer(archive_, data.constData(), data.size(), 0);
        if (entry == nullptr) {
            *why = zipFailure(archive_);
            return false;
        }
        const zip_int64_t index = zip_file_add(archive_, name, entry, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(entry);
            *why = zipFailure(archive_);
            return false;
        }
        const zip_int32_t method = stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive_, zip_uint64_t(index), method, 0) != 0) {
            *why = zipFailure(archive_);
            return false;
        }
        return true;
    }

    QByteArray finish(QString* why) {
        if (zip_close(archive_) != 0) {
            *why = zipFailure(archive_);
            return {};
        }
        archive_ = nullptr;
        QByteArray bytes;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(source_, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
            stat.size > zip_uint64_t(std::numeric_limits<int>::max()) ||
            zip_source_open(source_) != 0) {
            *why = zipFailure(zip_source_error(source_));
            return {};
        }
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(source_, bytes.data(), stat.size);
        zip_source_close(source_);
        if (read != zip_int64_t(stat.size)) {
            *why = zipFailure(zip_source_error(source_));
            return {};
        }
        return bytes;
    }

  private:
    zip_error_t error_;
    zip_source_t* source_ = nullptr;
    zip_t* archive_ = nullptr;
};

} // namespace

QByteArray buildOdt(const QImage& seal, const OdtLayout& layout, QString* error) {
    QString why;
    const ShownPicture shown = shownPicture(seal, layout);
    const bool withPicture = !shown.pixels.isNull();
    const QByteArray png = withPicture ? encodeSealPng(shown.pixels) : QByteArray();
    if (withPicture && png.isEmpty()) {
        if (error) *error = QStringLiteral("рисунок печати не записывается");
        return {};
    }
    const QByteArray mime(kMimeType);
    const QByteArray manifest = manifestXml(withPicture);
    const QByteArray styles = stylesXml(layout);
    const QByteArray content = contentXml(shown);

    MemoryZip zip;
    // The mimetype entry comes first and uncompressed, so that the file's type
    // can be read at a fixed offset.
    const bool added =
        zip.ok(&why) && zip.add("mimetype", mime, true, &why) &&
        zip.add("META-INF/manifest.xml", manifest, false, &why) &&
        zip.add("styles.xml", styles, false, &why) &&
        zip.add("content.xml", content, false, &why) &&
        (!withPicture || zip.add(kPictureName, png, true, &why)); // PNG is compressed already
    QByteArray bytes;
    if (added) bytes = zip.finish(&why);
    if (bytes.isEmpty() && error) *error = why;
    return bytes;
}

QString writeNewDocument(const QString& folder, const QByteArray& bytes, const QDateTime& now,
                         QString* error) {
    const QDir dir(folder);
    const QString stem = QStringLiteral("seal-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString firstName = dir.filePath(stem + QStringLiteral(".odt"));
    // Written whole and synced under a temporary name first: a document cut
    // short never appears under a name of its own.
    StagedFile file(folder);
    QString why;
    if (!file.write(bytes, &why)) {
        if (error) *error = fileWriteError(firstName, why);
        return {};
    }
    for (int n = 1; n <= 1000; ++n) {
        const QString path =
            n == 1 ? firstName : dir.filePath(QStringLiteral("%1-%2.odt").arg(stem).arg(n));
        switch (file.giveName(path, &why)) {
        case StagedFile::Naming::Named:
            return path;
        case StagedFile::Naming::Taken:
            continue; // someone's document: never written over
        case StagedFile::Naming::Failed:
            if (error) *error = fileWriteError(path, why);
            return {};
        }
    }
    if (error) *error = fileWriteError(firstName, QStringLiteral("все имена заняты"));
    return {};
}

QString documentFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents)) return documents;
    return QDir::homePath();
}

} // namespace morvi
