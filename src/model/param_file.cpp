#include "model/param_file.h"

#include "model/builtin_pictures.h"
#include "platform/bmp_io.h"
#include "platform/cp1251.h"
#include "platform/number_text.h"
#include "platform/rtf.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace morvi {
namespace {

constexpr int kSideBytes = 32;
constexpr int kRingBytes = 72;
constexpr int kBandStyleBytes = 16;

// Colours of the panels that only contain other controls: references to the
// window system's button-face and window-text colours (a TColor whose high byte
// is 0x80 names a system colour by its index).
constexpr TColor kSystemButtonFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor kSystemWindowText = static_cast<TColor>(0x80000008u);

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

    r.section(QStringLiteral("смещения рисунков по X"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicOffsetX[p] = r.f64();
    r.section(QStringLiteral("смещения рисунков по Y"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicOffsetY[p] = r.f64();
    r.section(QStringLiteral("цвета рисунков"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicColour[p] = r.i32();
    r.section(QStringLiteral("цвета рисунков при загрузке"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicColourAtLoad[p] = r.i32();
    r.section(QStringLiteral("ширина рисунков"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicWidthPct[p] = r.i32();
    r.section(QStringLiteral("высота рисунков"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicHeightPct[p] = r.i32();
    r.section(QStringLiteral("показ рисунков"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicShown[p] = r.flag();
    r.section(QStringLiteral("авторазмер рисунков"));
    for (int p = 1; p <= kCentrePicCount; ++p) rec.centrePicAutoSize[p] = r.flag();

    r.section(QStringLiteral("рамка из рисунков"));
    rec.frameStyle = readBandStyle(r);
    checkAtLeast(rec.frameStyle.pictureCount, 1, QStringLiteral("количество рисунков рамки"));
    return rec;
}

// The largest file the layout can describe; bytes beyond it are never read.
constexpr qint64 kMaxFileBytes =
    4 + qint64{kSideBytes} * (kMaxStoredSides + kExtraStoredSides)   // rows 1, 2
    + qint64{kCentrePicCount + kRingCount + 3} * (4 + kMaxBlobBytes) // rows 3..7
    + qint64{kControlTextCount} * (1 + 255)                          // row 8
    + kStoredCheckBoxes + 2 + kStoredSpeedButtons + 61 * 4           // rows 9..11
    + qint64{kRingCount} * kRingBytes + 18 * 4 + 11 + 20 * 8         // rows 12..15
    + kCentrePicCount * (8 + 8 + 4 + 4 + 4 + 4 + 1 + 1)              // rows 16..23
    + kBandStyleBytes;                                               // row 24

QString fileError(const QString& fileName, const QString& what) {
    return QStringLiteral("Файл «%1» повреждён: %2.").arg(fileName, what);
}

// ---------------------------------------------------------------------------
// Control texts as the editor shows the state

QString intText(int64_t v) {
    return QString::number(v);
}

QString placementText(int32_t placement) {
    switch (placement) {
    case kPlaceBottom:
        return QStringLiteral("Снизу");
    case kPlaceTop:
        return QStringLiteral("Сверху");
    case kPlaceMiddle:
        return QStringLiteral("Посередине");
    default:
        return QString(); // a combo box with no item chosen
    }
}

QString starText(uint8_t kind) {
    if (kind < 1 || kind > kStarCount) return QString();
    return fromCp1251(QByteArray(1, static_cast<char>(starChar[kind])));
}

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

    for (int p = 1; p <= kCentrePicCount; ++p) w.f64(rec.centrePicOffsetX[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.f64(rec.centrePicOffsetY[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.i32(rec.centrePicColour[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.i32(rec.centrePicColourAtLoad[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.i32(rec.centrePicWidthPct[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.i32(rec.centrePicHeightPct[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.flag(rec.centrePicShown[p]);
    for (int p = 1; p <= kCentrePicCount; ++p) w.flag(rec.centrePicAutoSize[p]);

    writeBandStyle(w, rec.frameStyle);
    return w.take();
}

std::optional<ParameterRecord> readParameterFile(const QByteArray& bytes, const QString& fileName,
                                                 QString* error) {
    try {
        return parse(bytes);
    } catch (const Refusal& refusal) {
        if (error) *error = fileError(fileName, refusal.what);
        return std::nullopt;
    }
}

std::optional<ParameterRecord> loadParameterFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(path, file.errorString());
        return std::nullopt;
    }
    // In pieces: asking the device for the largest possible file at once would
    // reserve that much memory whatever the file's size.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::clamp<qint64>(file.size(), 0, kMaxFileBytes)));
    QByteArray chunk(qsizetype{1} << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 want = std::min<qint64>(chunk.size(), kMaxFileBytes - bytes.size());
        const qint64 got = want > 0 ? file.read(chunk.data(), want) : 0;
        if (got < 0) {
            if (error)
                *error = QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                             .arg(path, file.errorString());
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(chunk.constData(), static_cast<qsizetype>(got));
    }
    return readParameterFile(bytes, path, error);
}

bool saveParameterFile(const QString& path, const ParameterRecord& record, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, why);
        return false;
    };
    const QByteArray bytes = writeParameterFile(record);
    // A file that the reader would refuse (more sides than the table stores, a
    // blob beyond the transfer buffer, a picture too large to decode, ...) is not
    // written: the old file stays and the message says what is wrong.
    try {
        parse(bytes);
    } catch (const Refusal& refusal) {
        return fail(refusal.what);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    return true;
}

ParameterRecord recordFromState(const SealState& s, const StoredRenderValues& render) {
    ParameterRecord rec;
    const ControlSettings& c = s.controls;

    // The editor never holds more sides than the table stores.
    rec.sideCount = std::clamp(s.sideCount, 0, kMaxStoredSides);
    rec.outlineSides.assign(s.outlineSides.begin(),
                            s.outlineSides.begin() + rec.sideCount + kExtraStoredSides);

    rec.centrePicBitmap = s.centrePicBitmap;
    rec.underlinePictures = s.underlinePictures;
    rec.upperText = c.upperText;
    rec.lowerText = c.lowerText;
    rec.centreText = c.centreText;

    const int ringIndex = std::clamp<int>(s.selectedRing, 1, kRingCount);
    const TTextRing& ring = s.textRings[ringIndex];
    const int slot = std::clamp(s.selectedPicture, 1, kCentrePicCount);
    const CharFormat& ringFormat =
        (s.activeRingEditor == 1 ? c.upperText : c.lowerText).typingFormat;
    const CharFormat& centreFormat = c.centreText.typingFormat;

    // Texts.
    ControlTexts& t = rec.texts;
    t.comboBox1 = placementText(ring.placement);
    t.fontnamec = centreFormat.faceName;
    t.fontName = ringFormat.faceName;
    t.fontsizec = intText(centreFormat.sizePt);
    t.fontSize = intText(ringFormat.sizePt);
    t.labeledEdit[1] = canonicalNumberText(ring.marginTop);
    t.labeledEdit[2] = canonicalNumberText(ring.marginBottom);
    t.labeledEdit[3] = intText(ring.offsetPct);
    t.labeledEdit[4] = intText(ring.charWidthPct);
    t.labeledEdit[5] = canonicalNumberText(ring.underline.thickness);
    t.labeledEdit[6] = intText(ring.charHeightPct);
    t.labeledEdit[7] = intText(ring.underline.pictureCount);
    t.labeledEdit[8] = starText(ring.starKind);
    t.labeledEdit[9] = intText(s.centreCharWidthPct);
    t.labeledEdit[10] = intText(s.centreCharHeightPct);
    t.labeledEdit[11] = intText(s.centrePicWidthPct[slot]);
    t.labeledEdit[12] = intText(s.centrePicHeightPct[slot]);
    t.labeledEdit[13] = canonicalNumberText(s.outlineThickness);
    t.labeledEdit[14] = canonicalNumberText(s.centrePicOffsetY[slot]);
    t.labeledEdit[15] = canonicalNumberText(s.centrePicOffsetX[slot]);
    t.labeledEdit[16] = canonicalNumberText(s.centreLetterSpacing);
    t.labeledEdit[17] = canonicalNumberText(s.centreLineSpacing);
    t.labeledEdit[18] = canonicalNumberText(s.sheetWidthCm);
    t.labeledEdit[19] = canonicalNumberText(s.sheetHeightCm);
    t.labeledEdit[20] = canonicalNumberText(s.sealPosXCm);
    t.labeledEdit[21] = canonicalNumberText(s.sealPosYCm);
    t.edit[1] = canonicalNumberText(s.frameLine1);
    t.edit[2] = canonicalNumberText(s.frameLine2);
    t.edit[3] = canonicalNumberText(s.frameGap);
    t.edit[4] = canonicalNumberText(s.frameStyle.thickness);
    t.edit[5] = intText(s.frameStyle.pictureCount);
    // Edit6..Edit9 follow the outline kind; for a polyline they show the side
    // whose number cornerCount holds.
    switch (s.shapeKind) {
    case kShapeCircle:
    case kShapeRegularPolygon:
        t.edit[6] = t.edit[7] = canonicalNumberText(s.radius);
        break;
    case kShapeEllipse:
    case kShapeRectangle:
        t.edit[6] = canonicalNumberText(s.radiusX);
        t.edit[7] = canonicalNumberText(s.radiusY);
        break;
    case kShapePolyline:
        if (s.cornerCount >= 0 && s.cornerCount <= kMaxSides) {
            const TSide& side = s.outlineSides[static_cast<size_t>(s.cornerCount)];
            t.edit[6] = canonicalNumberText(side.x1);
            t.edit[7] = canonicalNumberText(side.y1);
            t.edit[8] = canonicalNumberText(side.x2);
            t.edit[9] = canonicalNumberText(side.y2);
        }
        break;
    default:
        break;
    }
    t.edit[10] = canonicalNumberText(s.ringLetterSpacing);
    t.edit[11] = canonicalNumberText(s.ringMmPerPoint);
    t.edit[12] = canonicalNumberText(ringFormat.sizePt * s.ringMmPerPoint);
    t.edit[13] = intText(c.resolutionPx);
    t.edit[14] = intText(c.rotationDeg);
    t.edit[15] = canonicalNumberText(s.centreMmPerPoint);
    t.edit[16] = canonicalNumberText(centreFormat.sizePt * s.centreMmPerPoint);
    t.edit[17] = intText(c.correctionLines); // plain digits, no grouping
    t.edit[18] = intText(c.smearTolerance);

    // Check boxes.
    rec.checkBox[1] = c.pictureFrame;
    rec.checkBox[2] = s.frameStyle.even;
    rec.checkBox[3] = s.minimalMargin;
    rec.checkBox[4] = s.autoDistribute;
    rec.checkBox[5] = ring.inverse;
    rec.checkBox[6] = ring.underlineFromPictures;
    rec.checkBox[7] = s.frameStyle.perSide;
    rec.checkBox[8] = ring.underline.perSide;
    rec.checkBox[9] = ring.underline.even;
    rec.checkBox[10] = s.splitBySides;
    rec.checkBox[11] = c.cornerStars;
    rec.checkBox[12] = s.centrePicShown[slot];
    rec.checkBox[13] = s.centrePicAutoSize[slot];
    rec.checkBox[14] = c.angleQuotes;

    // Toggle buttons; the outline tools stay released as after start-up.
    rec.boldButton = ringFormat.bold;
    rec.italicButton = ringFormat.italic;
    rec.speedButton[11] = centreFormat.bold;
    rec.speedButton[12] = centreFormat.italic;
    rec.speedButton[17] = c.viewerOneToOne;
    rec.speedButton[28] = s.correctionBlur;
    rec.speedButton[29] = !s.correctionBlur;
    rec.speedButton[35] = c.previewButtonDown;

    // Control values.
    ControlValues& v = rec.values;
    v.spinEdit1 = s.sealSizeMm;
    v.spinedit2 = s.cornerCount;
    for (int p = 1; p <= kStoredPanels; ++p) {
        v.panelColour[p] = kSystemButtonFace;
        v.panelCaptionColour[p] = kSystemWindowText;
    }
    const auto swatch = [&](int panel, TColor colour) {
        v.panelColour[panel] = colour;
        v.panelCaptionColour[panel] = complementColour(colour);
    };
    swatch(3, s.frameColour);
    swatch(4, ring.underlineColour);
    swatch(5, s.centrePicColour[slot]);
    v.trackBar[1] = c.brightness;
    v.trackBar[2] = c.inkRed;
    v.trackBar[3] = c.inkGreen;
    v.trackBar[4] = c.inkBlue;
    // Steppers count clicks, which nothing keeps: their start positions.
    for (int u = 35; u <= 38; ++u) v.upDown[u] = 1000;
    v.upDown[5] = std::clamp(s.frameStyle.pictureCount, 1, 1000);
    v.upDown[13] = std::clamp(ring.offsetPct, -100, 100);
    v.upDown[14] = std::clamp(ringFormat.sizePt, 1, 300);
    v.upDown[17] = std::clamp(ring.underline.pictureCount, 1, 999);
    v.upDown[18] = std::clamp(ring.charWidthPct, 1, 999);
    v.upDown[19] = std::clamp(ring.charHeightPct, 1, 999);
    v.upDown[20] = std::clamp<int32_t>(ring.starKind, 1, kStarCount);
    v.upDown[21] = kRingCount + 1 - ringIndex;
    v.upDown[22] = std::clamp(c.resolutionPx, 250, 2800);
    v.upDown[23] = std::clamp(centreFormat.sizePt, 1, 300);
    v.upDown[25] = std::clamp(s.centreCharWidthPct, 1, 999);
    v.upDown[26] = std::clamp(s.centreCharHeightPct, 1, 999);
    v.upDown[27] = std::clamp(s.centrePicWidthPct[slot], 1, 999);
    v.upDown[28] = std::clamp(s.centrePicHeightPct[slot], 1, 999);
    v.upDown[32] = kCentrePicCount + 1 - slot;
    v.upDown[39] = std::clamp(c.rotationDeg, -360, 360);
    v.upDown[40] = std::clamp(c.correctionLines, 1, 10000);
    v.upDown[41] = std::clamp(c.smearTolerance, 1, 20);

    // Model rows.
    for (int k = 1; k <= kRingCount; ++k) rec.textRings[k] = s.textRings[k];
    rec.layoutRing = render.layoutRing;
    rec.selectedRing = s.selectedRing;
    rec.shapeKind = s.shapeKind;
    rec.activeRingEditor = s.activeRingEditor;
    rec.inkColour = s.inkColour;
    rec.centreCharHeightPct = s.centreCharHeightPct;
    rec.centreCharWidthPct = s.centreCharWidthPct;
    rec.reservedInt = s.reservedInt;
    rec.defaultFrameCount = s.defaultFrameCount;
    rec.frameColour = s.frameColour;
    rec.cornerCount = s.cornerCount;
    rec.editorRadiusXPx = s.editorRadiusXPx;
    rec.editorRadiusYPx = s.editorRadiusYPx;
    rec.editorRadiusPx = s.editorRadiusPx;
    rec.sealSizeMm = s.sealSizeMm;
    rec.selectedPicture = s.selectedPicture;
    rec.editorMouseX = s.editorMouseX;
    rec.editorMouseY = s.editorMouseY;

    rec.finalRender = render.finalRender;
    rec.syncingControls = s.syncingControls;
    rec.autoDistribute = s.autoDistribute;
    rec.minimalMargin = s.minimalMargin;
    rec.lowerTextPass = render.lowerTextPass;
    rec.reservedFlag = s.reservedFlag;
    rec.polyOpenSide = s.polyOpenSide;
    rec.polyDrawing = s.polyDrawing;
    rec.shapeReady = s.shapeReady;
    rec.splitBySides = s.splitBySides;
    rec.correctionBlur = s.correctionBlur;

    rec.sealPosXCm = s.sealPosXCm;
    rec.sealPosYCm = s.sealPosYCm;
    rec.sheetWidthCm = s.sheetWidthCm;
    rec.sheetHeightCm = s.sheetHeightCm;
    rec.centreLetterSpacing = s.centreLetterSpacing;
    rec.centreLineSpacing = s.centreLineSpacing;
    rec.outlineThickness = s.outlineThickness;
    rec.inscribedRadius = s.inscribedRadius;
    rec.centreMmPerPoint = s.centreMmPerPoint;
    rec.ringMmPerPoint = s.ringMmPerPoint;
    // A path grown beyond the double range would make the file unreadable; the
    // value has no effect when read.
    rec.pathLength = std::isfinite(render.pathLength) ? render.pathLength : 0.0;
    rec.ringLetterSpacing = s.ringLetterSpacing;
    rec.defaultFrameThickness = s.defaultFrameThickness;
    rec.stepperResult = s.stepperResult;
    rec.frameLine1 = s.frameLine1;
    rec.frameLine2 = s.frameLine2;
    rec.frameGap = s.frameGap;
    rec.radius = s.radius;
    rec.radiusX = s.radiusX;
    rec.radiusY = s.radiusY;

    rec.centrePicOffsetX = s.centrePicOffsetX;
    rec.centrePicOffsetY = s.centrePicOffsetY;
    rec.centrePicColour = s.centrePicColour;
    rec.centrePicColourAtLoad = s.centrePicColourAtLoad;
    rec.centrePicWidthPct = s.centrePicWidthPct;
    rec.centrePicHeightPct = s.centrePicHeightPct;
    rec.centrePicShown = s.centrePicShown;
    rec.centrePicAutoSize = s.centrePicAutoSize;
    rec.frameStyle = s.frameStyle;
    return rec;
}

void applyRecordToState(const ParameterRecord& rec, SealState& s, StoredRenderValues& render) {
    ControlSettings& c = s.controls;

    s.sideCount = rec.sideCount;
    const size_t sides = std::min(rec.outlineSides.size(), s.outlineSides.size());
    std::copy_n(rec.outlineSides.begin(), sides, s.outlineSides.begin());
    s.centrePicBitmap = rec.centrePicBitmap;
    s.underlinePictures = rec.underlinePictures;

    c.upperText = rec.upperText;
    c.lowerText = rec.lowerText;
    c.centreText = rec.centreText;
    c.pictureFrame = rec.checkBox[1];
    c.cornerStars = rec.checkBox[11];
    c.angleQuotes = rec.checkBox[14];
    c.viewerOneToOne = rec.speedButton[17];
    c.previewButtonDown = rec.speedButton[35];
    // Each control keeps a value within its range.
    const ControlValues& v = rec.values;
    c.brightness = std::clamp(v.trackBar[1], 0, 254);
    c.inkRed = std::clamp(v.trackBar[2], 0, 255);
    c.inkGreen = std::clamp(v.trackBar[3], 0, 255);
    c.inkBlue = std::clamp(v.trackBar[4], 0, 255);
    c.resolutionPx = std::clamp(v.upDown[22], 250, 2800);
    c.rotationDeg = std::clamp(v.upDown[39], -360, 360);
    c.correctionLines = std::clamp(v.upDown[40], 1, 10000);
    c.smearTolerance = std::clamp(v.upDown[41], 1, 20);

    for (int k = 1; k <= kRingCount; ++k) s.textRings[k] = rec.textRings[k];
    render.layoutRing = rec.layoutRing;
    s.selectedRing = rec.selectedRing;
    s.shapeKind = rec.shapeKind;
    s.activeRingEditor = rec.activeRingEditor;
    s.inkColour = rec.inkColour;
    s.centreCharHeightPct = rec.centreCharHeightPct;
    s.centreCharWidthPct = rec.centreCharWidthPct;
    s.reservedInt = rec.reservedInt;
    s.defaultFrameCount = rec.defaultFrameCount;
    s.frameColour = rec.frameColour;
    s.cornerCount = rec.cornerCount;
    s.editorRadiusXPx = rec.editorRadiusXPx;
    s.editorRadiusYPx = rec.editorRadiusYPx;
    s.editorRadiusPx = rec.editorRadiusPx;
    s.sealSizeMm = rec.sealSizeMm;
    s.selectedPicture = rec.selectedPicture;
    s.editorMouseX = rec.editorMouseX;
    s.editorMouseY = rec.editorMouseY;

    render.finalRender = rec.finalRender;
    s.syncingControls = rec.syncingControls;
    s.autoDistribute = rec.autoDistribute;
    // The ring layout takes "Минимальный отступ" from its check box at every
    // ring, so the box's state decides, not the variable's last stored value.
    s.minimalMargin = rec.checkBox[3];
    render.lowerTextPass = rec.lowerTextPass;
    s.reservedFlag = rec.reservedFlag;
    s.polyOpenSide = rec.polyOpenSide;
    s.polyDrawing = rec.polyDrawing;
    s.shapeReady = rec.shapeReady;
    s.splitBySides = rec.splitBySides;
    s.correctionBlur = rec.correctionBlur;

    s.sealPosXCm = rec.sealPosXCm;
    s.sealPosYCm = rec.sealPosYCm;
    s.sheetWidthCm = rec.sheetWidthCm;
    s.sheetHeightCm = rec.sheetHeightCm;
    s.centreLetterSpacing = rec.centreLetterSpacing;
    s.centreLineSpacing = rec.centreLineSpacing;
    s.outlineThickness = rec.outlineThickness;
    s.inscribedRadius = rec.inscribedRadius;
    s.centreMmPerPoint = rec.centreMmPerPoint;
    s.ringMmPerPoint = rec.ringMmPerPoint;
    render.pathLength = rec.pathLength;
    s.ringLetterSpacing = rec.ringLetterSpacing;
    s.defaultFrameThickness = rec.defaultFrameThickness;
    s.stepperResult = rec.stepperResult;
    s.frameLine1 = rec.frameLine1;
    s.frameLine2 = rec.frameLine2;
    s.frameGap = rec.frameGap;
    s.radius = rec.radius;
    s.radiusX = rec.radiusX;
    s.radiusY = rec.radiusY;

    s.centrePicOffsetX = rec.centrePicOffsetX;
    s.centrePicOffsetY = rec.centrePicOffsetY;
    s.centrePicColour = rec.centrePicColour;
    s.centrePicColourAtLoad = rec.centrePicColourAtLoad;
    s.centrePicWidthPct = rec.centrePicWidthPct;
    s.centrePicHeightPct = rec.centrePicHeightPct;
    s.centrePicShown = rec.centrePicShown;
    s.centrePicAutoSize = rec.centrePicAutoSize;
    s.frameStyle = rec.frameStyle;
    s.loadingParameters = false;
}

} // namespace morvi
