#include "platform/jpeg_io.h"

#include "platform/image_bands.h"
#include "platform/message_text.h"
#include "platform/picture_limits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it, jerror.h needs jpeglib.h.
#include <jpeglib.h>

#include <jerror.h>

// libjpeg reports errors through a callback that must not return; ours jumps
// back with longjmp. A jump must not skip the destructor of a C++ object, so
// every function below that calls setjmp keeps only trivial locals, and the
// Qt objects it fills live in the caller and are reached through a pointer.

namespace morvi {
namespace {

// Encoders write about ten scans; thousands of tiny scans are a way to make a
// small file take minutes to decode.
constexpr int kMaxScans = 100;
// libjpeg's own working memory (a progressive picture keeps all coefficients).
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub; // first, so that a j_common_ptr's err is also ours
    std::jmp_buf jump;
    int code = -1;             // libjpeg's message code of the failure; -1: none
    bool tooManyScans = false; // stopped by our own limit on the scans
};

[[noreturn]] void jumpBack(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = err->pub.msg_code;
    jumpBack(cinfo);
}

// Warnings about damaged entropy data or a missing end stop the decoding: the
// rest of the picture would be made up. Other warnings (stray bytes between
// markers, an unknown JFIF revision) are harmless and pass silently.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        onError(cinfo);
    default:
        ++cinfo->err->num_warnings;
    }
}

void onOutput(j_common_ptr) {} // no messages on stderr

void installErrorManager(ErrorManager* err) {
    jpeg_std_error(&err->pub);
    err->pub.error_exit = onError;
    err->pub.emit_message = onMessage;
    err->pub.output_message = onOutput;
    err->code = -1;
    err->tooManyScans = false;
}

// Source: the whole file in memory; running out of it is an error.
void sourceInit(j_decompress_ptr) {}
boolean sourceFill(j_decompress_ptr cinfo) {
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}
void sourceSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}
void sourceTerm(j_decompress_ptr) {}

struct ScanLimit {
    jpeg_progress_mgr pub;
};

void checkScans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        err->tooManyScans = true;
        jumpBack(cinfo);
    }
}

// libjpeg's texts are English: the user reads what went wrong in Russian, in
// the few kinds a user can tell apart, and the code for the rest.
QString libraryReason(const ErrorManager& err) {
    if (err.tooManyScans) return msg("слишком много проходов, больше %1").arg(kMaxScans);
    switch (err.code) {
    case JERR_NO_SOI:
        return msg("это не JPEG");
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
        return msg("файл обрывается");
    case JWRN_ARITH_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return msg("данные рисунка повреждены");
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_SOF_UNSUPPORTED:
        return msg("такой вид сжатия не поддерживается");
    case JERR_OUT_OF_MEMORY:
        return msg("не хватает памяти");
    default:
        return msg("неверное строение файла, код ошибки libjpeg %1").arg(err.code);
    }
}

enum class DecodeFailure { None, Library, TooLarge, ColourSpace, NoMemory };

// Rows handed over at a time.
constexpr int kBandRows = 16;

struct DecodeJob {
    const QByteArray* bytes = nullptr;
    ImageBandSink* sink = nullptr;
    QImage* band = nullptr; // Format_RGB32, kBandRows rows (fewer for the last band)
    std::vector<JSAMPLE>* row = nullptr;
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_source_mgr source{};
    ScanLimit scanLimit{};
    DecodeFailure failure = DecodeFailure::None;
    JDIMENSION width = 0; // as the header gives them
    JDIMENSION height = 0;
};

inline uint8_t inkTimes(int a, int b) {
    return uint8_t((a * b + 127) / 255);
}

// Hands the picture to job->sink; on any failure returns false with
// job->failure set.
bool runDecode(DecodeJob* job) {
    j_decompress_ptr cinfo = &job->cinfo;
    installErrorManager(&job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        if (job->failure == DecodeFailure::None) job->failure = DecodeFailure::Library;
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxLibraryMemory;
    job->scanLimit.pub.progress_monitor = checkScans;
    cinfo->progress = &job->scanLimit.pub;

    job->source.init_source = sourceInit;
    job->source.fill_input_buffer = sourceFill;
    job->source.skip_input_data = sourceSkip;
    job->source.resync_to_restart = jpeg_resync_to_restart;
    job->source.term_source = sourceTerm;
    job->source.next_input_byte = reinterpret_cast<const JOCTET*>(job->bytes->constData());
    job->source.bytes_in_buffer = static_cast<size_t>(job->bytes->size());
    cinfo->src = &job->source;

    jpeg_read_header(cinfo, TRUE);
    job->width = cinfo->image_width;
    job->height = cinfo->image_height;
    if (int64_t(cinfo->image_width) * cinfo->image_height > kMaxPicturePixels) {
        job->failure = DecodeFailure::TooLarge;
        jumpBack(reinterpret_cast<j_common_ptr>(cinfo));
    }
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo->out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo->out_color_space = JCS_RGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        break;
    default:
        job->failure = DecodeFailure::ColourSpace;
        jumpBack(reinterpret_cast<j_common_ptr>(cinfo));
    }
    jpeg_start_decompress(cinfo);

    const int width = int(cinfo->output_width);
    const int height = int(cinfo->output_height);
    const int components = cinfo->output_components;
    if (!job->sink->begin(QSize(width, height))) {
        job->failure = DecodeFailure::NoMemory;
        jumpBack(reinterpret_cast<j_common_ptr>(cinfo));
    }
    job->row->resize(size_t(width) * size_t(components));
    // Adobe's CMYK files store each ink inverted (255 = no ink).
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        const int bandRow = y % kBandRows;
        if (bandRow == 0) {
            *job->band = QImage(width, std::min(kBandRows, height - y), QImage::Format_RGB32);
            if (job->band->isNull()) {
                job->failure = DecodeFailure::NoMemory;
                jumpBack(reinterpret_cast<j_common_ptr>(cinfo));
            }
        }
        JSAMPROW rows[1] = {job->row->data()};
        jpeg_read_scanlines(cinfo, rows, 1);
        const JSAMPLE* in = job->row->data();
        auto* out = reinterpret_cast<QRgb*>(job->band->scanLine(bandRow));
        for (int x = 0; x < width; ++x, in += components) {
            switch (components) {
            case 1:
                out[x] = qRgb(in[0], in[0], in[0]);
                break;
            case 3:
                out[x] = qRgb(in[0], in[1], in[2]);
                break;
            default: {
                const int c = inverted ? in[0] : 255 - in[0];
                const int m = inverted ? in[1] : 255 - in[1];
                const int ye = inverted ? in[2] : 255 - in[2];
                const int k = inverted ? in[3] : 255 - in[3];
                out[x] = qRgb(inkTimes(c, k), inkTimes(m, k), inkTimes(ye, k));
                break;
            }
            }
        }
        if (bandRow == job->band->height() - 1) job->sink->band(*job->band, y - bandRow);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

// Destination: a QByteArray that doubles whenever libjpeg fills it.
struct Destination {
    jpeg_destination_mgr pub;
    QByteArray* out;
};
constexpr qsizetype kFirstChunk = 64 * 1024;

void destinationInit(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->out->resize(kFirstChunk);
    dest->pub.next_output_byte = reinterpret_cast<JOCTET*>(dest->out->data());
    dest->pub.free_in_buffer = size_t(dest->out->size());
}
boolean destinationEmpty(j_compress_ptr cinfo) {
    // Called with the whole buffer full, whatever free_in_buffer says.
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    const qsizetype used = dest->out->size();
    dest->out->resize(used * 2);
    dest->pub.next_output_byte = reinterpret_cast<JOCTET*>(dest->out->data()) + used;
    dest->pub.free_in_buffer = size_t(used);
    return TRUE;
}
void destinationTerm(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->out->resize(dest->out->size() - qsizetype(dest->pub.free_in_buffer));
}

struct EncodeJob {
    const QImage* rgb = nullptr; // Format_RGB888
    QByteArray* out = nullptr;
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    Destination destination{};
};

bool runEncode(EncodeJob* job) {
    j_compress_ptr cinfo = &job->cinfo;
    installErrorManager(&job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    job->destination.pub.init_destination = destinationInit;
    job->destination.pub.empty_output_buffer = destinationEmpty;
    job->destination.pub.term_destination = destinationTerm;
    job->destination.out = job->out;
    cinfo->dest = &job->destination.pub;

    cinfo->image_width = JDIMENSION(job->rgb->width());
    cinfo->image_height = JDIMENSION(job->rgb->height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    cinfo->dct_method = JDCT_FLOAT;
    jpeg_set_quality(cinfo, 90, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW rows[1] = {
            const_cast<JSAMPLE*>(job->rgb->constScanLine(int(cinfo->next_scanline)))};
        jpeg_write_scanlines(cinfo, rows, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, QString* error) {
    QString localError;
    if (!error) error = &localError;
    if (image.isNull()) {
        *error = msg("нет рисунка для сохранения");
        return {};
    }
    if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION) {
        *error = msg("рисунок слишком велик для JPEG (%1 x %2 точек)")
                     .arg(image.width())
                     .arg(image.height());
        return {};
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    auto job = std::make_unique<EncodeJob>();
    job->rgb = &rgb;
    job->out = &out;
    if (!runEncode(job.get())) {
        *error = msg("ошибка кодирования JPEG: %1").arg(libraryReason(job->err));
        return {};
    }
    return out;
}

bool decodeJpegBands(const QByteArray& bytes, ImageBandSink& sink, QString* error) {
    QString localError;
    if (!error) error = &localError;
    QImage band;
    std::vector<JSAMPLE> row;
    auto job = std::make_unique<DecodeJob>();
    job->bytes = &bytes;
    job->sink = &sink;
    job->band = &band;
    job->row = &row;
    if (runDecode(job.get())) return true;

    switch (job->failure) {
    case DecodeFailure::TooLarge:
        *error = msg("рисунок слишком велик (%1 x %2 точек)").arg(job->width).arg(job->height);
        break;
    case DecodeFailure::ColourSpace:
        *error = msg("цветовое пространство JPEG не поддерживается");
        break;
    case DecodeFailure::NoMemory:
        *error = msg("не хватает памяти для рисунка");
        break;
    default:
        *error = msg("файл JPEG повреждён или не поддерживается (%1)").arg(libraryReason(job->err));
        break;
    }
    return false;
}

QImage decodeJpeg(const QByteArray& bytes, QString* error) {
    QString localError;
    if (!error) error = &localError;
    WholeImage whole;
    if (!decodeJpegBands(bytes, whole, error)) return {};
    if (whole.image().isNull()) {
        *error = msg("не хватает памяти для рисунка");
        return {};
    }
    return whole.image();
}

} // namespace morvi
