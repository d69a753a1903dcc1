#include "model/param_codec.h"

#include "model/builtin_pictures.h"
#include "platform/bmp_io.h"
#include "platform/cp1251.h"
#include "platform/rtf.h"

#include <bit>
#include <cmath>
#include <type_traits>

namespace morvi {
namespace {

constexpr int kSideBytes = 32;
constexpr int kRingBytes = 72;
constexpr int kBandStyleBytes = 16;

// ---------------------------------------------------------------------------
// Writing

class ByteWriter {
  public:
    void u8(uint8_t v) { out_.append(static_cast<char>(v)); }
    void i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(u >> shift));
    }
    void f64(double v) {
        const auto u = std::bit_cast<uint64_t>(v);
        for (int shift = 0; shift < 64; shift += 8) u8(static_cast<uint8_t>(u >> shift));
    }
    void zeros(int n) { out_.append(n, '\0'); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void blob(const QByteArray& bytes) {
        i32(static_cast<int32_t>(bytes.size()));
        out_.append(bytes);
    }
    // One slot of a centre-picture row: a double, an int32 or a one-byte flag.
    void slotValue(double v) { f64(v); }
    void slotValue(int32_t v) { i32(v); }
    void slotValue(bool v) { flag(v); }
    QByteArray take() { return std::move(out_); }

  private:
    QByteArray out_;
};

// What blob `index` (0-based, in file order: 5 centre pictures, 50 underline
// patterns, 3 texts) holds, for messages.
QString blobName(int index) {
    if (index < kCentrePicCount) return QStringLiteral("рисунок в центре %1").arg(index + 1);
    index -= kCentrePicCount;
    if (index < kRingCount)
        return QStringLiteral("рисунок линии подчёркивания строки %1").arg(index + 1);
    index -= kRingCount;
    switch (index) {
    case 0:
        return QStringLiteral("текст верхних строк");
    case 1:
        return QStringLiteral("текст нижних строк");
    default:
        return QStringLiteral("текст строк в центре");
    }
}

QByteArray pictureBytes(const QImage& image) {
    if (image.isNull()) return writeBmp1(makeMonoImage(1, 1));
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return writeBmp1(image);
    case QImage::Format_RGB16:
        return writeBmp16(image);
    default:
        return writeBmp24(image);
    }
}

void writeSide(ByteWriter& w, const TSide& s) {
    w.f64(s.x1);
    w.f64(s.y1);
    w.f64(s.x2);
    w.f64(s.y2);
}

// The records are laid out with natural alignment: each field at a multiple of
// its own size, the record padded to a multiple of 8. Padding is written as 0.
void writeBandStyle(ByteWriter& w, const TBandStyle& b) {
    w.f64(b.thickness);    // 0
    w.i32(b.pictureCount); // 8
    w.flag(b.even);        // 12
    w.flag(b.perSide);     // 13
    w.zeros(2);            // 14..15
}

void writeRing(ByteWriter& w, const TTextRing& r) {
    w.u8(r.starKind);                // 0
    w.zeros(7);                      // 1..7
    writeBandStyle(w, r.underline);  // 8..23
    w.i32(r.charWidthPct);           // 24
    w.i32(r.charHeightPct);          // 28
    w.i32(r.placement);              // 32
    w.zeros(4);                      // 36..39
    w.f64(r.marginTop);              // 40
    w.f64(r.marginBottom);           // 48
    w.flag(r.underlineFromPictures); // 56
    w.flag(r.inverse);               // 57
    w.zeros(2);                      // 58..59
    w.i32(r.offsetPct);              // 60
    w.i32(r.underlineColour);        // 64
    w.zeros(4);                      // 68..71
}

void writeShortText(ByteWriter& w, const QString& text) {
    const QByteArray bytes = toCp1251(text);
    const int length = static_cast<int>(bytes.size() % 256);
    w.u8(static_cast<uint8_t>(length));
    for (int i = 0; i < length; ++i) w.u8(static_cast<uint8_t>(bytes[i]));
}

// ---------------------------------------------------------------------------
// Reading

// Why a file is refused; thrown inside the reader and turned into the message.
struct Refusal {
    QString what;
};

class ByteReader {
  public:
    explicit ByteReader(const QByteArray& bytes) : bytes_(bytes) {}

    // Names what is being read, for the message when the file ends too early.
    void section(const QString& name) { section_ = name; }
    const QString& sectionName() const { return section_; }

    void need(qsizetype n) {
        if (n > bytes_.size() - pos_)
            throw Refusal{QStringLiteral("файл обрывается, не хватает данных: %1").arg(section_)};
    }
    uint8_t u8() {
        need(1);
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    int32_t i32() {
        need(4);
        uint32_t u = 0;
        for (int shift = 0; shift < 32; shift += 8)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_++])) << shift;
        return static_cast<int32_t>(u);
    }
    double f64() {
        need(8);
        uint64_t u = 0;
        for (int shift = 0; shift < 64; shift += 8)
            u |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_++])) << shift;
        const double v = std::bit_cast<double>(u);
        if (!std::isfinite(v))
            throw Refusal{QStringLiteral("нечисловое значение: %1").arg(section_)};
        return v;
    }
    // A bool, check box or pressed state: set only when the byte is exactly 1.
    bool flag() { return u8() == 1; }
    // One slot of a centre-picture row, by its type.
    void slotValue(double& v) { v = f64(); }
    void slotValue(int32_t& v) { v = i32(); }
    void slotValue(bool& v) { v = flag(); }
    // A bool inside a record, copied byte for byte: any byte other than 0 is set.
    bool recordBool() { return u8() != 0; }
    void skip(int n) {
        need(n);
        pos_ += n;
    }
    QByteArray bytes(qsizetype n) {
        need(n);
        QByteArray out = bytes_.mid(pos_, n);
        pos_ += n;
        return out;
    }
    QByteArray blob() {
        const int32_t length = i32();
        if (length < 0)
            throw Refusal{
                QStringLiteral("%1: недопустимая длина блока %2").arg(section_).arg(length)};
        if (length > kMaxBlobBytes)
            throw Refusal{QStringLiteral("%1: длина блока %2 байт больше допустимых %3")
                              .arg(section_)
                              .arg(length)
                              .arg(kMaxBlobBytes)};
        return bytes(length);
    }

  private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    QString section_;
};

void checkAtLeast(int64_t value, int64_t low, const QString& what) {
    if (value < low)
        throw Refusal{
            QStringLiteral("%1 = %2, допустимо не меньше %3").arg(what).arg(value).arg(low)};
}
void checkRange(int64_t value, int64_t low, int64_t high, const QString& what) {
    if (value < low || value > high)
        throw Refusal{QStringLiteral("%1 = %2, допустимо от %3 до %4")
                          .arg(what)
                          .arg(value)
                          .arg(low)
                          .arg(high)};
}

// A nested reader's message, in parentheses after what could not be read.
QString cannotRead(const QString& what, QString reason) {
    while (reason.endsWith(u'.')) reason.chop(1);
    return QStringLiteral("%1 не читается (%2)").arg(what, reason);
}

QImage readPicture(ByteReader& r) {
    const QByteArray bytes = r.blob();
    QString error;
    QImage image = readBmp(bytes, &error);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (error.isEmpty()) error = QStringLiteral("рисунок пуст");
        throw Refusal{cannotRead(r.sectionName(), error)};
    }
    return image;
}

RichText readText(ByteReader& r) {
    const QByteArray bytes = r.blob();
    QString error;
    std::optional<RichText> text = readRtf(bytes, &error);
    if (!text) throw Refusal{cannotRead(r.sectionName(), error)};
    return std::move(*text);
}

TSide readSide(ByteReader& r) {
    TSide s;
    s.x1 = r.f64();
    s.y1 = r.f64();
    s.x2 = r.f64();
    s.y2 = r.f64();
    return s;
}

TBandStyle readBandStyle(ByteReader& r) {
    TBandStyle b;
    b.thickness = r.f64();
    b.pictureCount = r.i32();
    b.even = r.recordBool();
    b.perSide = r.recordBool();
    r.skip(2);
    return b;
}

TTextRing readRing(ByteReader& r) {
    TTextRing t;
    t.starKind = r.u8();
    r.skip(7);
    t.underline = readBandStyle(r);
    t.charWidthPct = r.i32();
    t.charHeightPct = r.i32();
    t.placement = r.i32();
    r.skip(4);
    t.marginTop = r.f64();
    t.marginBottom = r.f64();
    t.underlineFromPictures = r.recordBool();
    t.inverse = r.recordBool();
    r.skip(2);
    t.offsetPct = r.i32();
    t.underlineColour = r.i32();
    r.skip(4);
    return t;
}

QString readShortText(ByteReader& r) {
    const uint8_t length = r.u8();
    return fromCp1251(r.bytes(length));
}

ParameterRecord parse(const QByteArray& bytes) {
    ParameterRecord rec;
    ByteReader r(bytes);

    r.section(QStringLiteral("число сторон контура"));
    rec.sideCount = r.i32();
    checkRange(rec.sideCount, 0, kMaxStoredSides, QStringLiteral("число сторон контура"));

    r.section(QStringLiteral("стороны контура"));
    rec.outlineSides.assign(static_cast<size_t>(rec.sideCount) + kExtraStoredSides, TSide{});
    r.need(qsizetype{kSideBytes} * static_cast<qsizetype>(rec.outlineSides.size()));
    for (TSide& side : rec.outlineSides) side = readSide(r);

    int blob = 0;
    for (int p = 1; p <= kCentrePicCount; ++p) {
        r.section(blobName(blob++));
        rec.centrePicBitmap[p] = readPicture(r);
    }
    for (int n = 1; n <= kRingCount; ++n) {
        r.section(blobName(blob++));
        rec.underlinePictures[n] = readPicture(r);
    }
    for (RichText* text : {&rec.upperText, &rec.lowerText, &rec.centreText}) {
        r.section(blobName(blob++));
        *text = readText(r);
    }

    forEachControlText(rec.texts, [&](const char* name, QString& text) {
        r.section(QStringLiteral("текст поля %1").arg(QLatin1String(name)));
        text = readShortText(r);
    });
    r.section(QStringLiteral("состояния флажков"));
    forEachCheckBox(rec, [&](const char*, bool& ticked) { ticked = r.flag(); });
    r.section(QStringLiteral("состояния кнопок"));
    forEachSpeedButton(rec, [&](const char*, bool& down) { down = r.flag(); });
    r.section(QStringLiteral("значения элементов управления"));
    forEachControlValue(rec.values, [&](const char*, int32_t& value, ValueKind kind) {
        const int32_t raw = r.i32();
        value = kind == ValueKind::UpDownPos16 ? static_cast<int16_t>(raw & 0xFFFF) : raw;
    });

    for (int n = 1; n <= kRingCount; ++n) {
        r.section(QStringLiteral("параметры строки %1").arg(n));
        TTextRing& ring = rec.textRings[n];
        ring = readRing(r);
        checkRange(ring.starKind, 1, kStarCount, QStringLiteral("вид звёзд строки %1").arg(n));
        checkAtLeast(ring.underline.pictureCount, 1,
                     QStringLiteral("количество рисунков линии подчёркивания строки %1").arg(n));
        checkAtLeast(ring.charWidthPct, 1, QStringLiteral("ширина символов строки %1").arg(n));
        checkAtLeast(ring.charHeightPct, 1, QStringLiteral("высота символов строки %1").arg(n));
    }

    r.section(QStringLiteral("целые параметры печати"));
    forEachModelInt(rec, [&](const char*, auto& value) {
        const int32_t raw = r.i32();
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(value)>, uint8_t>)
            value = static_cast<uint8_t>(raw & 0xFF);
        else
            value = raw;
    });
    checkRange(rec.selectedRing, 1, kRingCount, QStringLiteral("номер текущей строки"));
    checkRange(rec.selectedPicture, 1, kCentrePicCount, QStringLiteral("номер текущего рисунка"));
    checkAtLeast(rec.centreCharWidthPct, 1, QStringLiteral("ширина символов в центре"));
    checkAtLeast(rec.centreCharHeightPct, 1, QStringLiteral("высота символов в центре"));

    r.section(QStringLiteral("признаки печати"));
    forEachModelFlag(rec, [&](const char*, bool& value) { value = r.flag(); });
    r.section(QStringLiteral("вещественные параметры печати"));
    forEachModelDouble(rec, [&](const char*, double& value) { value = r.f64(); });

    forEachCentrePicRow(rec, [&](const char*, const char16_t* what, auto& values) {
        r.section(QString::fromUtf16(what));
        for (int p = 1; p <= kCentrePicCount; ++p) r.slotValue(values[p]);
    });

    r.section(QStringLiteral("рамка из рисунков"));
    rec.frameStyle = readBandStyle(r);
    checkAtLeast(rec.frameStyle.pictureCount, 1, QStringLiteral("количество рисунков рамки"));
    return rec;
}

// The largest file the layout can describe.
constexpr qint64 kMaxFileBytesOfLayout =
    4 + qint64{kSideBytes} * (kMaxStoredSides + kExtraStoredSides)   // rows 1, 2
    + qint64{kCentrePicCount + kRingCount + 3} * (4 + kMaxBlobBytes) // rows 3..7
    + qint64{kControlTextCount} * (1 + 255)                          // row 8
    + kStoredCheckBoxes + 2 + kStoredSpeedButtons + 61 * 4           // rows 9..11
    + qint64{kRingCount} * kRingBytes + 18 * 4 + 11 + 20 * 8         // rows 12..15
    + kCentrePicCount * (8 + 8 + 4 + 4 + 4 + 4 + 1 + 1)              // rows 16..23
    + kBandStyleBytes;                                               // row 24

static_assert(kMaxFileBytesOfLayout == kMaxParameterFileBytes);

} // namespace

QByteArray writeParameterFile(const ParameterRecord& rec) {
    ByteWriter w;
    const int32_t n = rec.sideCount;
    w.i32(n);
    const int64_t stored = std::max<int64_t>(0, int64_t{n} + kExtraStoredSides);
    for (int64_t i = 0; i < stored; ++i)
        writeSide(w, i < static_cast<int64_t>(rec.outlineSides.size())
                         ? rec.outlineSides[static_cast<size_t>(i)]
                         : TSide{});

    for (int p = 1; p <= kCentrePicCount; ++p) w.blob(pictureBytes(rec.centrePicBitmap[p]));
    for (int k = 1; k <= kRingCount; ++k) w.blob(pictureBytes(rec.underlinePictures[k]));
    w.blob(writeRtf(rec.upperText));
    w.blob(writeRtf(rec.lowerText));
    w.blob(writeRtf(rec.centreText));

    forEachControlText(rec.texts,
                       [&](const char*, const QString& text) { writeShortText(w, text); });
    forEachCheckBox(rec, [&](const char*, bool ticked) { w.flag(ticked); });
    forEachSpeedButton(rec, [&](const char*, bool down) { w.flag(down); });
    forEachControlValue(rec.values, [&](const char*, int32_t value, ValueKind kind) {
        // Up-down positions are 16-bit: stored sign-extended.
        w.i32(kind == ValueKind::UpDownPos16 ? static_cast<int16_t>(value & 0xFFFF) : value);
    });

    for (int k = 1; k <= kRingCount; ++k) writeRing(w, rec.textRings[k]);

    forEachModelInt(rec, [&](const char*, auto value) { w.i32(static_cast<int32_t>(value)); });
    forEachModelFlag(rec, [&](const char*, bool value) { w.flag(value); });
    forEachModelDouble(rec, [&](const char*, double value) { w.f64(value); });

    forEachCentrePicRow(rec, [&](const char*, const char16_t*, const auto& values) {
        for (int p = 1; p <= kCentrePicCount; ++p) w.slotValue(values[p]);
    });

    writeBandStyle(w, rec.frameStyle);
    return w.take();
}

std::optional<ParameterRecord> parseParameterFile(const QByteArray& bytes, QString* fault) {
    try {
        return parse(bytes);
    } catch (const Refusal& refusal) {
        if (fault) *fault = refusal.what;
        return std::nullopt;
    }
}

std::optional<ParameterRecord> readParameterFile(const QByteArray& bytes, const QString& fileName,
                                                 QString* error) {
    QString fault;
    std::optional<ParameterRecord> record = parseParameterFile(bytes, &fault);
    if (!record && error) *error = QStringLiteral("Файл «%1» повреждён: %2.").arg(fileName, fault);
    return record;
}

} // namespace morvi
