#include "output/odt_document.h"

#include "output/seal_png.h"
#include "platform/file_write.h"
#include "platform/system_reason.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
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

namespace {

// A value as the sheet fields and printing take it: below low (or no number)
// it is low. Above high it is high, so that the document's lengths stay ones
// a word processor lays out and its text stays a plain number.
double bounded(double value, double low, double high) {
    if (!(value >= low)) return low;
    return std::min(value, high);
}

} // namespace

OdtLayout odtLayoutOf(const SealState& state) {
    const double widthCm = bounded(state.sheetWidthCm, 1.0, kMaxDocumentLengthCm);
    const double heightCm = bounded(state.sheetHeightCm, 1.0, kMaxDocumentLengthCm);
    const double xCm = bounded(state.sealPosXCm, 0.0, kMaxDocumentLengthCm);
    const double yCm = bounded(state.sealPosYCm, 0.0, kMaxDocumentLengthCm);
    const double sealMm = bounded(state.sealSizeMm, 1.0, kMaxDocumentLengthCm * 10);
    OdtLayout layout;
    layout.pageWidthPt = cmToPoints(widthCm);
    layout.pageHeightPt = cmToPoints(heightCm);
    layout.pictureSizePt = mmToPoints(sealMm);
    // The place is the seal's centre, as the thumbnail and the printout take it.
    layout.pictureLeftPt = cmToPoints(xCm) - layout.pictureSizePt / 2;
    layout.pictureTopPt = cmToPoints(yCm) - layout.pictureSizePt / 2;
    return layout;
}

namespace {

const char kMimeType[] = "application/vnd.oasis.opendocument.text";
const char kPictureName[] = "Pictures/seal.png";

QString pt(double value) {
    return QString::number(value, 'f', 4) + QStringLiteral("pt");
}

QByteArray manifestXml() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"styles.xml\" "
        "manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"Pictures/seal.png\" "
        "manifest:media-type=\"image/png\"/>\n"
        "</manifest:manifest>\n");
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
        .arg(QLatin1String(kNamespaces), pt(layout.pageWidthPt), pt(layout.pageHeightPt),
             landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), pt(margin))
        .toUtf8();
}

QByteArray contentXml(const OdtLayout& layout) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document-content %1>\n"
               " <office:automatic-styles>\n"
               "  <style:style style:name=\"fr1\" style:family=\"graphic\">\n"
               "   <style:graphic-properties style:wrap=\"run-through\" "
               "style:run-through=\"foreground\" style:vertical-pos=\"from-top\" "
               "style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\" "
               "style:horizontal-rel=\"page\" fo:border=\"none\" fo:padding=\"0pt\"/>\n"
               "  </style:style>\n"
               " </office:automatic-styles>\n"
               " <office:body>\n"
               "  <office:text>\n"
               "   <draw:frame draw:style-name=\"fr1\" draw:name=\"seal\" "
               "text:anchor-type=\"page\" text:anchor-page-number=\"1\" svg:x=\"%2\" "
               "svg:y=\"%3\" svg:width=\"%4\" svg:height=\"%4\" draw:z-index=\"0\">\n"
               "    <draw:image xlink:href=\"%5\" xlink:type=\"simple\" xlink:show=\"embed\" "
               "xlink:actuate=\"onLoad\"/>\n"
               "   </draw:frame>\n"
               "   <text:p/>\n"
               "  </office:text>\n"
               " </office:body>\n"
               "</office:document-content>\n")
        .arg(QLatin1String(kNamespaces), pt(layout.pictureLeftPt), pt(layout.pictureTopPt),
             pt(layout.pictureSizePt), QLatin1String(kPictureName))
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
    const QByteArray png = encodeSealPng(seal);
    if (png.isEmpty()) {
        if (error) *error = QStringLiteral("рисунок печати не записывается");
        return {};
    }
    const QByteArray mime(kMimeType);
    const QByteArray manifest = manifestXml();
    const QByteArray styles = stylesXml(layout);
    const QByteArray content = contentXml(layout);

    MemoryZip zip;
    // The mimetype entry comes first and uncompressed, so that the file's type
    // can be read at a fixed offset.
    const bool added = zip.ok(&why) && zip.add("mimetype", mime, true, &why) &&
                       zip.add("META-INF/manifest.xml", manifest, false, &why) &&
                       zip.add("styles.xml", styles, false, &why) &&
                       zip.add("content.xml", content, false, &why) &&
                       zip.add(kPictureName, png, true, &why); // PNG is compressed already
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
