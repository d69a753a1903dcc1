#include "platform/picture_bands.h"

#include "platform/bmp_io.h"
#include "platform/image_bands.h"
#include "platform/jpeg_io.h"
#include "platform/message_text.h"
#include "platform/picture_limits.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace morvi {
namespace {

// No picture we can decode comes from a file this large (a 64-megapixel
// 32-bit BMP is 256 MiB).
constexpr qint64 kMaxFileBytes = qint64(300) * 1024 * 1024;
constexpr int kQtAllocationLimitMiB = 256;
// A BMP is read from the file in pieces of about this many bytes.
constexpr qint64 kBmpBandBytes = qint64(1) << 20;

// For the formats Qt reads; the BMP and JPEG readers check the limit themselves.
bool tooManyPixels(QSize size) {
    return qint64(size.width()) * size.height() > kMaxPicturePixels;
}

// Qt reads PNG through libpng, which refuses a side longer than this before
// it tells the picture's size: its default user limit, which Qt keeps.
constexpr quint32 kPngReaderLargestSide = 1000000;

// The size the header of a PNG declares (its IHDR chunk comes first, right
// after the signature); nullopt for anything else. Sides are up to 2^31 - 1.
std::optional<std::pair<quint32, quint32>> declaredPngSize(const QByteArray& bytes) {
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return std::nullopt;
    return std::pair{qFromBigEndian<quint32>(bytes.constData() + 16),
                     qFromBigEndian<quint32>(bytes.constData() + 20)};
}

// Why Qt read no picture from a file of a format it knows: a PNG whose
// declared side its reader refuses is too large, like a BMP or JPEG beyond
// the limit; anything else is damaged.
QString qtReadFailure(const QByteArray& bytes) {
    const auto size = declaredPngSize(bytes);
    if (size && (size->first > kPngReaderLargestSide || size->second > kPngReaderLargestSide))
        return msg("рисунок слишком велик (%1 x %2 точек)").arg(size->first).arg(size->second);
    return msg("файл повреждён");
}

bool looksLikeBmp(const QByteArray& bytes) {
    return bytes.startsWith("BM");
}
bool looksLikeJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8");
}

// The file's bytes from its current position to its end, appended to *bytes.
// The size was checked against the limit: asking for the limit itself would
// reserve that much memory, whatever the file's size.
bool readRest(QFile& file, QByteArray* bytes, QString* reason) {
    const qint64 rest = std::clamp<qint64>(file.size() - file.pos(), 0, kMaxFileBytes);
    const qsizetype had = bytes->size();
    bytes->resize(had + rest);
    errno = 0;
    const qint64 got = rest > 0 ? file.read(bytes->data() + had, rest) : 0;
    if (got < 0) {
        *reason = msg("файл не читается (%1)").arg(systemReason(file.error(), errno));
        return false;
    }
    bytes->resize(had + got);
    return true;
}

// A BMP: the headers from the first bytes, then the pixels a band at a time,
// so that the file is never held whole (a run-length file is, as its stream
// has no rows to seek to).
bool readBmpBands(QFile& file, const QByteArray& head, ImageBandSink& sink, QString* reason) {
    BmpBands bmp;
    if (!bmp.readHeaders(head, file.size(), BmpRunLength::Decoded, reason)) return false;
    const QSize size = bmp.size();
    if (!sink.begin(size)) {
        *reason = msg("не хватает памяти для рисунка %1 x %2").arg(size.width()).arg(size.height());
        return false;
    }
    if (bmp.runLength()) {
        QByteArray bytes = head;
        if (!readRest(file, &bytes, reason)) return false;
        return bmp.decodeRunLength(bytes, sink, reason);
    }
    const int rowsPerBand =
        int(std::clamp<qint64>(kBmpBandBytes / bmp.rowsBytes(1), 1, size.height()));
    QImage band = bmp.makeImage(rowsPerBand);
    QByteArray bytes;
    if (band.isNull()) {
        *reason = msg("не хватает памяти для рисунка %1 x %2").arg(size.width()).arg(size.height());
        return false;
    }
    for (int top = 0; top < size.height(); top += rowsPerBand) {
        const int count = std::min(rowsPerBand, size.height() - top);
        if (count < band.height()) band = bmp.makeImage(count);
        const qint64 length = bmp.rowsBytes(count);
        bytes.resize(length);
        if (band.isNull() || bytes.size() != length) {
            *reason =
                msg("не хватает памяти для рисунка %1 x %2").arg(size.width()).arg(size.height());
            return false;
        }
        // The headers were checked against the file's size; a file that shrinks
        // meanwhile is cut short.
        if (!file.seek(bmp.rowsOffset(top, count)) || file.read(bytes.data(), length) != length) {
            *reason = msg("файл обрезан: не хватает данных рисунка");
            return false;
        }
        bmp.decodeRows(reinterpret_cast<const uchar*>(bytes.constData()), count, band);
        sink.band(band, top);
    }
    return true;
}

struct QtResult {
    QImage image;
    bool formatKnown = true;
    QString reason;
};

QtResult readWithQt(const QByteArray& bytes, const QByteArray& formatHint) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatHint);
    reader.setAllocationLimit(kQtAllocationLimitMiB);
    QtResult result;
    if (tooManyPixels(reader.size())) {
        result.reason = msg("рисунок больше 64 мегапикселей");
        return result;
    }
    result.image = reader.read();
    if (result.image.isNull()) {
        result.formatKnown = reader.error() != QImageReader::UnsupportedFormatError;
        result.reason =
            result.formatKnown ? qtReadFailure(bytes) : msg("формат рисунка не распознан");
    }
    return result;
}

// A JPEG or another format: the file is compressed, so it is read whole.
bool readOtherBands(const QByteArray& bytes, const QString& suffix, ImageBandSink& sink,
                    QString* reason) {
    // Its reader refuses a picture without pixels or beyond the limit before
    // the sink sees it.
    if (looksLikeJpeg(bytes)) return decodeJpegBands(bytes, sink, reason);
    QtResult result = readWithQt(bytes, QByteArray());
    // Only a picture counts here: a misnamed file is "not recognised", not a
    // damaged file of the format its name claims.
    const QByteArray hint = suffix.toLower().toLatin1();
    if (!result.formatKnown && !hint.isEmpty()) {
        QtResult hinted = readWithQt(bytes, hint);
        if (!hinted.image.isNull()) result = std::move(hinted);
    }
    if (result.image.isNull()) {
        *reason = result.reason;
        return false;
    }
    const QSize size = result.image.size();
    if (size.isEmpty()) {
        *reason = msg("рисунок не содержит ни одной точки (0 x 0)");
        return false;
    }
    if (tooManyPixels(size)) {
        *reason = msg("рисунок больше 64 мегапикселей");
        return false;
    }
    if (!sink.begin(size)) {
        *reason = msg("не хватает памяти для рисунка %1 x %2").arg(size.width()).arg(size.height());
        return false;
    }
    sink.band(result.image, 0);
    return true;
}

} // namespace

bool readPictureBands(const QString& fileName, ImageBandSink& sink, QString* error) {
    QString localError;
    if (!error) error = &localError;
    const QFileInfo info(fileName);
    QString reason;
    const auto done = [&](bool read) {
        if (!read) {
            if (reason.isEmpty()) reason = msg("файл повреждён");
            *error = msg("Не удалось открыть рисунок «%1»: %2").arg(info.fileName(), reason);
        }
        return read;
    };

    QFile file;
    if (!openRegularFile(file, fileName, &reason)) return done(false);
    if (file.size() > kMaxFileBytes) {
        reason = msg("файл слишком велик");
        return done(false);
    }
    // The content decides the format; a BMP's first bytes hold its headers.
    errno = 0;
    QByteArray head = file.read(BmpBands::kHeadBytes);
    if (file.error() != QFileDevice::NoError) {
        reason = msg("файл не читается (%1)").arg(systemReason(file.error(), errno));
        return done(false);
    }
    if (head.isEmpty()) {
        reason = msg("файл пуст");
        return done(false);
    }
    if (looksLikeBmp(head)) return done(readBmpBands(file, head, sink, &reason));
    if (!readRest(file, &head, &reason)) return done(false);
    return done(readOtherBands(head, info.suffix(), sink, &reason));
}

} // namespace morvi
