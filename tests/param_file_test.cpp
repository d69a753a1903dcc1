/*
 * Checks the .m80 parameter file codec byte by byte, along with the bridge between a stored record
 * and the live design state, saving and loading on disk, and the JSON dump. Expected offsets come
 * from layoutOf, which walks the raw bytes by itself, so a mistake in the codec cannot hide in the
 * expectation. A typical test copies the shared default record or file, changes a field or a few
 * bytes, writes or reads it, and compares the result with numbers spelled out in the test. State
 * tests go from a SealState through recordFromState, writeParameterFile and readParameterFile to
 * applyRecordToState. Refusal tests look at the Russian error text as well as the failure, because
 * the message has to name the damaged item.
 */
#include "dump/param_file_dump.h"
#include "editor/editor_state.h"
#include "model/builtin_pictures.h"
#include "model/control_bindings.h"
#include "model/param_file.h"
#include "platform/cp1251.h"
#include "platform/number_text.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace morvi;

namespace {

// ---------------------------------------------------------------------------
// Helpers that read and patch raw file bytes, independently of the codec.

int32_t getI32(const QByteArray& b, qsizetype at) {
    // Builds the little-endian value in unsigned arithmetic. The cast to uint8_t comes first
    // because a signed char such as 0xFF would otherwise widen to 0xFFFFFFFF and overwrite the
    // higher bytes.
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return int32_t(u);
}
// Assembles the eight bytes as an integer and reinterprets the bits, so the double that comes back
// is exact and tests may compare it with EXPECT_EQ.
double getF64(const QByteArray& b, qsizetype at) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(uint8_t(b[at + i])) << (8 * i);
    return std::bit_cast<double>(u);
}
// Patches four bytes in place without changing the size. Writing through a non-const QByteArray
// detaches it first, so a test that patches its own copy of defaultFile() leaves the shared one
// untouched.
void putI32(QByteArray& b, qsizetype at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(uint32_t(v) >> (8 * i));
}
// Takes NaN and infinities as readily as ordinary numbers, since it copies bits; NonFiniteDoubles
// relies on that.
void putF64(QByteArray& b, qsizetype at, double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) b[at + i] = char(u >> (8 * i));
}

// Where each row starts, found by walking the layout: row[k] is the offset of
// row k (1..24), row[25] the end of row 24.
struct Layout {
    // Indexed by the row number itself, so element 0 is unused and stays 0.
    std::array<qsizetype, 26> row{};
    std::array<qsizetype, 58> blob{}; // 0..54 pictures, 55..57 texts: offset of the length
    std::array<qsizetype, 44> text{}; // offset of each control text's length byte
};

// Expects a complete file with a sensible side count: lengths are followed as found, with no
// bounds checks. Tests that damage a file therefore take the layout from the intact bytes first
// and patch afterwards.
Layout layoutOf(const QByteArray& f) {
    Layout l;
    const int32_t n = getI32(f, 0);
    l.row[1] = 0;
    l.row[2] = 4;
    // Row 2 holds N + 5 sides of four doubles, 32 bytes each. With N = 0 that is 160 bytes, so row
    // 3 starts at 164; with N = 3 it is 256 bytes and row 3 starts at 260.
    qsizetype pos = 4 + 32 * qsizetype(n + 5);
    for (int i = 0; i < 58; ++i) {
        // Blobs 0 to 4 form row 3 and blobs 5 to 54 form row 4, while the three texts are a row
        // apiece: 55, 56 and 57 give rows 5, 6 and 7.
        if (i == 0) l.row[3] = pos;
        if (i == 5) l.row[4] = pos;
        if (i >= 55) l.row[5 + i - 55] = pos;
        l.blob[size_t(i)] = pos;
        // Steps over the four-byte length and then the blob it announces. Everything after this
        // point moves with the blob sizes, which is why no later row has a constant offset.
        pos += 4 + getI32(f, pos);
    }
    l.row[8] = pos;
    for (int i = 0; i < 44; ++i) {
        l.text[size_t(i)] = pos;
        // A control text is one length byte followed by that many characters, so an empty text
        // still takes one byte.
        pos += 1 + uint8_t(f[pos]);
    }
    // Byte sizes of rows 9 to 24, which do not vary. Several are products of the counts tested
    // below: 244 is 61 int32 values, 3600 is 50 ring records of 72 bytes, 72 is 18 int32 values
    // and 160 is 20 doubles.
    const int sizes[] = {14, 37, 244, 3600, 72, 11, 160, 40, 40, 20, 20, 20, 20, 5, 5, 16};
    for (int k = 9; k <= 24; ++k) {
        l.row[size_t(k)] = pos;
        pos += sizes[k - 9];
    }
    // With nothing left to walk, this is where a well-formed file ends; DefaultFileRowsAndSizes
    // compares it with the real size.
    l.row[25] = pos;
    return l;
}

// Offset of the i-th (0-based) int32 of row 11.
qsizetype valueAt(const Layout& l, int i) {
    return l.row[11] + 4 * i;
}

// Bundles the three objects that recordFromState reads and applyRecordToState fills. Tests create
// it with make_unique, which keeps the whole design off the stack.
struct StateAndRender {
    SealState state;
    StoredRenderValues render;
    StoredEditorValues editor;
};

// What the record holds for a control, found by the control's name as the file
// rows name it.
bool isControl(const char* name, ControlId id) {
    return std::strcmp(name, binding(id).objectName) == 0;
}
// Visits the text rows by name and keeps the match. A control without a row is reported with
// ADD_FAILURE, which does not end the function, so an empty string is returned and the test
// carries on to its other checks.
QString shownText(const ParameterRecord& rec, ControlId id) {
    std::optional<QString> out;
    forEachControlText(rec.texts, [&](const char* name, const QString& text) {
        if (isControl(name, id)) out = text;
    });
    if (!out) ADD_FAILURE() << binding(id).objectName << " has no text row";
    return out.value_or(QString());
}
// Check boxes and speed buttons are stored in separate rows, so both are searched with the same
// matcher and the caller need not know which kind of control it asks about.
bool shownFlag(const ParameterRecord& rec, ControlId id) {
    std::optional<bool> out;
    const auto match = [&](const char* name, bool value) {
        if (isControl(name, id)) out = value;
    };
    forEachCheckBox(rec, match);
    forEachSpeedButton(rec, match);
    if (!out) ADD_FAILURE() << binding(id).objectName << " has no state row";
    return out.value_or(false);
}
// The visitor hands out references into rec.values, so assigning to value changes the record
// itself. The found flag turns a control without a value row into a test failure instead of a
// silent no-op.
void setShownValue(ParameterRecord& rec, ControlId id, int32_t v) {
    bool found = false;
    forEachControlValue(rec.values, [&](const char* name, int32_t& value, ValueKind) {
        if (isControl(name, id)) {
            value = v;
            found = true;
        }
    });
    if (!found) ADD_FAILURE() << binding(id).objectName << " has no value row";
}
// Read-only counterpart of setShownValue. On a missing row it records a failure and returns 0, so
// a 0 seen together with that failure is not a stored value.
int32_t shownValue(const ParameterRecord& rec, ControlId id) {
    std::optional<int32_t> out;
    forEachControlValue(rec.values, [&](const char* name, int32_t value, ValueKind) {
        if (isControl(name, id)) out = value;
    });
    if (!out) ADD_FAILURE() << binding(id).objectName << " has no value row";
    return out.value_or(0);
}

// Record of an untouched design, built on first use and shared by the tests. It is handed out as
// const: a test that wants to change a field makes its own copy.
const ParameterRecord& defaultRecord() {
    static const ParameterRecord rec = [] {
        auto sr = std::make_unique<StateAndRender>();
        return recordFromState(sr->state, sr->render);
    }();
    return rec;
}

// The bytes of defaultRecord(), also built once. Besides being the raw material for patched files,
// it is the reference that the disk tests compare the surviving file with.
const QByteArray& defaultFile() {
    static const QByteArray file = writeParameterFile(defaultRecord());
    return file;
}

// Uses EXPECT, because a function that returns a value cannot contain ASSERT. The result may
// therefore be empty, and callers have to ASSERT_TRUE it before dereferencing.
std::optional<ParameterRecord> readOk(const QByteArray& bytes) {
    QString error;
    auto rec = readParameterFile(bytes, QStringLiteral("seal.m80"), &error);
    EXPECT_TRUE(rec.has_value()) << error.toStdString();
    return rec;
}

// Checks the part common to refusals, namely no record and a message that starts with the quoted
// file name, then returns the whole message so that the caller can look for the damaged item in
// it.
QString refusal(const QByteArray& bytes) {
    QString error;
    auto rec = readParameterFile(bytes, QStringLiteral("печать.m80"), &error);
    EXPECT_FALSE(rec.has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Файл «печать.m80» повреждён: ")))
        << error.toStdString();
    return error;
}

// Makes three paragraphs: the first in a distinctive bold format, an empty one, and the second in
// the default format. The empty middle paragraph shows whether paragraph breaks survive, and the
// two formats show which text a control took its font from.
RichText sampleText(const QString& first, const QString& second) {
    RichText t;
    CharFormat plain;
    CharFormat bold = plain;
    bold.bold = true;
    bold.charset = 204;
    bold.faceName = QStringLiteral("Times New Roman");
    bold.sizePt = 22;
    bold.colour = makeTColor(200, 10, 30);
    RichParagraph p1;
    for (QChar ch : first) p1.chars.push_back({ch.unicode(), bold});
    RichParagraph p2;
    for (QChar ch : second) p2.chars.push_back({ch.unicode(), plain});
    t.paragraphs = {p1, RichParagraph{}, p2};
    return t;
}

// A design with something in every part of the file.
ParameterRecord richRecord() {
    auto sr = std::make_unique<StateAndRender>();
    SealState& s = sr->state;
    // For a polyline the side table is meaningful. N = 3 makes the file store elements 0 to 7, so
    // the three sides below and element 6 all reach it.
    s.shapeKind = kShapePolyline;
    s.shapeReady = false;
    s.sideCount = 3;
    s.outlineSides[1] = {-10.5, 3.25, 4, -7};
    s.outlineSides[2] = {4, -7, 12.125, 8};
    s.outlineSides[3] = {12.125, 8, -10.5, 3.25};
    s.outlineSides[6] = {1, 2, 3, 4}; // element N + 3 is stored too
    // Selects side 2 for the edit controls, which SelectedRingSlotAndPolylineSideFillTheControls
    // checks against the coordinates 4, -7, 12.125 and 8.
    s.cornerCount = 2;
    // 37 pixels at one bit do not fill whole bytes, so row padding in the picture matters. The
    // loop sets 13 pixels along a slanting pattern, for example (3, 3), (9, 9) and (12, 1), which
    // would expose swapped or shifted rows.
    QImage mask = makeMonoImage(37, 11);
    for (int x = 0; x < 37; x += 3) mask.setPixel(x, x % 11, 1);
    s.centrePicBitmap[2] = mask;
    s.underlinePictures[7] = makeMonoImage(1, 1);
    s.controls.upperText = sampleText(QStringLiteral("ООО «Ромашка»"), QStringLiteral("Moscow"));
    s.controls.centreText = sampleText(QStringLiteral("Для документов"), QStringLiteral("№ 1"));
    s.controls.pictureFrame = true;
    s.controls.angleQuotes = true;
    s.controls.inkRed = 200;
    s.controls.resolutionPx = 2800;
    s.controls.rotationDeg = -45;
    s.controls.previewButtonDown = true;
    // Values in record order: star kind, underline style, character width and height, placement,
    // two margins, two flags, offset and colour. Width 80 and height 120 differ, as do the
    // margins, so that exchanged fields show up.
    s.textRings[2] = {9,   {0.75, 12, false, true}, 80, 120, kPlaceMiddle, -0.5, 1.5, true, true,
                      -30, makeTColor(1, 2, 3)};
    s.selectedRing = 2;
    s.selectedPicture = 3;
    s.activeRingEditor = 2;
    s.inkColour = 200;
    // Slot 0 is not stored. Slots 1 to 5 become the bytes 01 00 01 00 01 of row 22.
    s.centrePicShown = {false, true, false, true, false, true};
    s.centrePicAutoSize[3] = false;
    s.centrePicOffsetX[3] = -2.5;
    // Negative on purpose: the text box shows -5, but the up-down beside it stops at 1.
    s.centrePicWidthPct[3] = -5;
    s.frameStyle = {2.25, 1000, false, true};
    s.sheetWidthCm = 14.8;
    s.inscribedRadius = 17.123456789;
    s.correctionBlur = false;
    sr->render.layoutRing = 7;
    sr->render.pathLength = 119.38;
    sr->render.finalRender = true;
    // Mouse position, the syncing flag and the stepper result, in that order. They belong to the
    // editor window rather than the design, so they go to recordFromState as a separate argument.
    sr->editor = {31, -4, true, 0.7};
    return recordFromState(s, sr->render, sr->editor);
}

// ---------------------------------------------------------------------------

TEST(ParamFileLayout, DefaultFileRowsAndSizes) {
    const QByteArray& f = defaultFile();
    const Layout l = layoutOf(f);
    EXPECT_EQ(l.row[25], f.size()) << "nothing follows row 24";
    // N = 0: five zeroed sides.
    EXPECT_EQ(getI32(f, 0), 0);
    EXPECT_EQ(l.row[3], 4 + 160);
    EXPECT_EQ(f.mid(4, 160), QByteArray(160, '\0'));
    // Every picture blob is a BMP file; the masks keep one bit per pixel.
    for (int i = 0; i < 55; ++i) {
        SCOPED_TRACE(i);
        const qsizetype at = l.blob[size_t(i)];
        EXPECT_EQ(f.mid(at + 4, 2), QByteArray("BM"));
        // A BMP starts with a 14-byte file header, and the bit count lies 14 bytes into the header
        // after it, hence 28. The extra 4 skips the blob's own length.
        EXPECT_EQ(uint8_t(f[at + 4 + 28]), 1) << "bits per pixel";
    }
    for (int i = 55; i < 58; ++i) EXPECT_TRUE(f.mid(l.blob[size_t(i)] + 4, 6) == "{\\rtf1");
}

// The length byte holds the size modulo 256, and just that many characters follow. 300 characters
// give 300 - 256 = 44, and 256 characters give 0, an empty text. The stored length and the
// characters written have to agree, or the reader would take leftover characters for the next
// text.
TEST(ParamFileLayout, ShortTextsAreCp1251WithLengthModulo256) {
    ParameterRecord rec = defaultRecord();
    QString long300;
    // Ten characters per round, nine letters and a digit, so 30 rounds make 300. The changing
    // digit makes it visible which part of the text was kept.
    for (int i = 0; i < 30; ++i) long300 += QStringLiteral("АБВГДЕЖЗИ%1").arg(i % 10);
    ASSERT_EQ(long300.size(), 300);
    rec.texts.edit[1] = long300;                    // Edit1: text 27
    rec.texts.comboBox1 = QStringLiteral("Снизу");  // text 1
    rec.texts.labeledEdit[21] = QString(256, u'x'); // text 26: stored empty
    const QByteArray f = writeParameterFile(rec);
    const Layout l = layoutOf(f);

    // One length byte, 5, followed by the five CP1251 characters of the placement name.
    EXPECT_EQ(f.mid(l.text[0], 6), QByteArray("\x05\xD1\xED\xE8\xE7\xF3"));
    const qsizetype edit1 = l.text[26];
    EXPECT_EQ(uint8_t(f[edit1]), 44);
    EXPECT_EQ(f.mid(edit1 + 1, 44), toCp1251(long300.left(44)));
    EXPECT_EQ(uint8_t(f[l.text[25]]), 0);

    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->texts.edit[1], long300.left(44));
    EXPECT_EQ(back->texts.comboBox1, QStringLiteral("Снизу"));
    EXPECT_TRUE(back->texts.labeledEdit[21].isEmpty());
}

// Pins each field of a ring record to its offset. The gaps at 1 to 7, 22 to 23, 36 to 39, 58 to 59
// and 68 to 71 are alignment padding and must come out as 0, or equal designs could give different
// files.
TEST(ParamFileLayout, TextRingRecordIs72BytesWithZeroPadding) {
    ParameterRecord rec = defaultRecord();
    rec.textRings[2] = {
        17,   {-0.5, 999, true, false},    150, 1, kPlaceTop, 0.2, -0.1, false, true,
        -100, makeTColor(0x11, 0x22, 0x33)};
    const QByteArray f = writeParameterFile(rec);
    // Rings are numbered from 1, so ring 2 is the second record, 72 bytes into row 12.
    const qsizetype at = layoutOf(f).row[12] + 72;
    const QByteArray r = f.mid(at, 72);

    QByteArray expected(72, '\0');
    // 17 is the highest star kind the reader accepts; ValuesOutsideTheTablesTheySelect shows 18
    // being refused.
    expected[0] = char(17);
    putF64(expected, 8, -0.5);
    putI32(expected, 16, 999);
    expected[20] = 1;
    expected[21] = 0;
    putI32(expected, 24, 150);
    putI32(expected, 28, 1);
    putI32(expected, 32, kPlaceTop);
    putF64(expected, 40, 0.2);
    putF64(expected, 48, -0.1);
    expected[56] = 0;
    expected[57] = 1;
    putI32(expected, 60, -100);
    // The red component sits in the lowest byte: 0x11, 0x22, 0x33 become 0x332211, which is stored
    // as the bytes 11 22 33 00.
    putI32(expected, 64, 0x332211);
    EXPECT_EQ(r.toHex(' '), expected.toHex(' '));

    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->textRings[2], rec.textRings[2]);
}

// Row 24 has the same shape as the underline style inside a ring record: a double, an int32, two
// flag bytes and two bytes of padding. 70000 does not fit into 16 bits, so a shortened picture
// count would be noticed.
TEST(ParamFileLayout, FrameStyleIs16Bytes) {
    ParameterRecord rec = defaultRecord();
    rec.frameStyle = {3.5, 70000, false, true};
    const QByteArray f = writeParameterFile(rec);
    QByteArray expected(16, '\0');
    putF64(expected, 0, 3.5);
    putI32(expected, 8, 70000);
    expected[12] = 0;
    expected[13] = 1;
    // The last 16 bytes can stand for row 24 because nothing follows it.
    EXPECT_EQ(f.right(16).toHex(' '), expected.toHex(' '));
}

// Bools inside the ring and frame records count as set for 2 and 7 as well as 1, unlike the
// one-byte states covered by ParamFileFlagByte. Do not merge the two ways of reading.
TEST(ParamFileLayout, RecordBoolsAreCopiedBytesAndPaddingIsIgnored) {
    QByteArray f = defaultFile();
    const Layout l = layoutOf(f);
    const qsizetype ring1 = l.row[12];
    f[ring1 + 20] = 2;         // underline.even
    f[ring1 + 57] = 7;         // inverse
    f[ring1 + 3] = char(0xAB); // padding
    f[ring1 + 70] = char(0xCD);
    f[l.row[24] + 13] = 2; // frameStyle.perSide
    f[l.row[24] + 15] = 9; // padding
    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->textRings[1].underline.even);
    EXPECT_TRUE(back->textRings[1].inverse);
    EXPECT_TRUE(back->frameStyle.perSide);
    // Written again, padding is 0 and the bools are 1.
    const QByteArray again = writeParameterFile(*back);
    EXPECT_EQ(uint8_t(again[ring1 + 3]), 0);
    EXPECT_EQ(uint8_t(again[ring1 + 57]), 1);
    EXPECT_EQ(uint8_t(again[l.row[24] + 15]), 0);
}

// A one-byte state of rows 9, 10, 14, 22 and 23: set only when the byte is exactly 1.
struct FlagCase {
    const char* name;
    std::function<qsizetype(const Layout&)> offset;
    std::function<bool(const ParameterRecord&)> get;
};

class ParamFileFlagByte : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ParamFileFlagByte, OnlyOneMeansSet) {
    const FlagCase& c = GetParam();
    QByteArray f = defaultFile();
    const qsizetype at = c.offset(layoutOf(f));
    // 2 and 255 separate "equal to 1" from "not zero". The same buffer is patched again on each
    // pass, which works because a one-byte change does not move the layout.
    for (int byte : {0, 1, 2, 255}) {
        SCOPED_TRACE(byte);
        f[at] = char(byte);
        const auto back = readOk(f);
        ASSERT_TRUE(back);
        EXPECT_EQ(c.get(*back), byte == 1);
    }
}

// Samples the ends of the rows, where an index slip shows first: bytes 0 and 13 of row 9, 0 and 36
// of row 10, and 0 and 10 of row 14. SpeedButton35 is at byte 36 because the bold and italic
// buttons take the first two places. The names become part of the test names, so they must be
// unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParamFileFlagByte,
    ::testing::Values(FlagCase{"CheckBox1", [](const Layout& l) { return l.row[9]; },
                               [](const ParameterRecord& r) { return r.checkBox[1]; }},
                      FlagCase{"CheckBox14", [](const Layout& l) { return l.row[9] + 13; },
                               [](const ParameterRecord& r) { return r.checkBox[14]; }},
                      FlagCase{"BoldButton", [](const Layout& l) { return l.row[10]; },
                               [](const ParameterRecord& r) { return r.boldButton; }},
                      FlagCase{"SpeedButton35", [](const Layout& l) { return l.row[10] + 36; },
                               [](const ParameterRecord& r) { return r.speedButton[35]; }},
                      FlagCase{"finalRender", [](const Layout& l) { return l.row[14]; },
                               [](const ParameterRecord& r) { return r.finalRender; }},
                      FlagCase{"correctionBlur", [](const Layout& l) { return l.row[14] + 10; },
                               [](const ParameterRecord& r) { return r.correctionBlur; }},
                      FlagCase{"centrePicShown5", [](const Layout& l) { return l.row[22] + 4; },
                               [](const ParameterRecord& r) { return r.centrePicShown[5]; }},
                      FlagCase{"centrePicAutoSize1", [](const Layout& l) { return l.row[23]; },
                               [](const ParameterRecord& r) { return r.centrePicAutoSize[1]; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 11 has 61 values, with 20 before UpDown2. UpDown2 to UpDown9 are at 20 to 27, UpDown9 is
// repeated at 28, and UpDown10 to UpDown41 are at 29 to 60. So UpDown k is at index k + 18 up to 9
// and at k + 19 from 10 on.
TEST(ParamFileControlValues, UpDown9TwiceUpDown1AndLastTwoNever) {
    ParameterRecord rec = defaultRecord();
    rec.values.upDown[8] = 8;
    rec.values.upDown[9] = 9;
    rec.values.upDown[10] = 10;
    rec.values.upDown[41] = 20;
    QByteArray f = writeParameterFile(rec);
    Layout l = layoutOf(f);
    // SpinEdit1, spinedit2, 14 panel values, 4 track bars, then UpDown2...
    EXPECT_EQ(getI32(f, valueAt(l, 20)), rec.values.upDown[2]);
    EXPECT_EQ(getI32(f, valueAt(l, 26)), 8);
    EXPECT_EQ(getI32(f, valueAt(l, 27)), 9);
    EXPECT_EQ(getI32(f, valueAt(l, 28)), 9);
    EXPECT_EQ(getI32(f, valueAt(l, 29)), 10);
    EXPECT_EQ(getI32(f, valueAt(l, 60)), 20);

    // UpDown1, UpDown42 and UpDown43 leave no trace in the file.
    ParameterRecord other = rec;
    other.values.upDown[1] = 1234;
    other.values.upDown[42] = 42;
    other.values.upDown[43] = 43;
    // Whole files are compared, so a leak of one of these three positions into some other row
    // would be caught too.
    EXPECT_EQ(writeParameterFile(other), f);

    // Reading applies both stored values in turn: the second wins.
    putI32(f, valueAt(l, 27), 5);
    putI32(f, valueAt(l, 28), 7);
    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->values.upDown[9], 7);
    EXPECT_EQ(back->values.upDown[1], 0);
}

// Up-down positions are cut to a signed 16-bit number on reading, while track bars and colours
// keep the full 32 bits. -360 is written sign-extended as 98 fe ff ff and comes back unchanged.
TEST(ParamFileControlValues, UpDownPositionsAre16BitOthersWhole) {
    ParameterRecord rec = defaultRecord();
    rec.values.upDown[39] = -360;
    rec.values.trackBar[2] = 0x12345;
    rec.values.panelColour[1] = int32_t(0x8000000F);
    QByteArray f = writeParameterFile(rec);
    const Layout l = layoutOf(f);
    EXPECT_EQ(getI32(f, valueAt(l, 58)), -360) << "sign-extended";
    EXPECT_EQ(f.mid(valueAt(l, 58), 4).toHex(), QByteArray("98feffff"));

    // Index 41 is UpDown22 by the k + 19 rule. Dropping the upper half of 0x0001FFFF leaves
    // 0xFFFF, which is -1 as a signed 16-bit number; 0x00010005 leaves 5.
    putI32(f, valueAt(l, 41), 0x0001FFFF); // UpDown22: low 16 bits 0xFFFF
    putI32(f, valueAt(l, 42), 0x00010005); // UpDown23
    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->values.upDown[22], -1);
    EXPECT_EQ(back->values.upDown[23], 5);
    EXPECT_EQ(back->values.upDown[39], -360);
    EXPECT_EQ(back->values.trackBar[2], 0x12345);
    EXPECT_EQ(back->values.panelColour[1], int32_t(0x8000000F));
}

// The first four int32 values of row 13 are one-byte fields. They are written with three zero
// bytes above them, and on reading the upper bytes are dropped.
TEST(ParamFileModelInts, OneByteValuesWrittenInLowByteAndReadFromIt) {
    ParameterRecord rec = defaultRecord();
    rec.layoutRing = 255;
    rec.selectedRing = 50;
    rec.activeRingEditor = 2;
    QByteArray f = writeParameterFile(rec);
    const qsizetype row13 = layoutOf(f).row[13];
    EXPECT_EQ(f.mid(row13, 16).toHex(' '),
              QByteArray("ff 00 00 00 32 00 00 00 04 00 00 00 02 00 00 00"));
    EXPECT_EQ(getI32(f, row13 + 4 * 17), rec.editorMouseY);

    // 260 is 0x104, so its low byte is 4, the same shape kind the default file holds. 0x7FFFFF01
    // gives ring 1 and passes the range check because that check sees the low byte.
    putI32(f, row13 + 8, 260);        // shapeKind
    putI32(f, row13 + 4, 0x7FFFFF01); // selectedRing
    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shapeKind, 4);
    EXPECT_EQ(back->selectedRing, 1);
}

// Spot checks in a design with realistic values. Slots count from 1 in the record and from 0 in
// the file, so slot 3 is found at index 2.
TEST(ParamFileModelRows, DoublesAndSlotsInOrder) {
    const ParameterRecord rec = richRecord();
    const QByteArray f = writeParameterFile(rec);
    const Layout l = layoutOf(f);
    EXPECT_EQ(getF64(f, l.row[15] + 8 * 2), 14.8);         // sheetWidthCm
    EXPECT_EQ(getF64(f, l.row[15] + 8 * 7), 17.123456789); // inscribedRadius
    EXPECT_EQ(getF64(f, l.row[15] + 8 * 10), 119.38);      // pathLength
    EXPECT_EQ(getF64(f, l.row[15] + 8 * 19), 19.0);        // radiusY
    EXPECT_EQ(getF64(f, l.row[16] + 8 * 2), -2.5);         // centrePicOffsetX[3]
    EXPECT_EQ(getI32(f, l.row[20] + 4 * 2), -5);           // centrePicWidthPct[3]
    EXPECT_EQ(f.mid(l.row[22], 5), QByteArray("\x01\x00\x01\x00\x01", 5));
    EXPECT_EQ(uint8_t(f[l.row[14]]), 1); // finalRender
    EXPECT_EQ(getI32(f, l.row[13]), 7);  // layoutRing
}

// The order of rows 9 to 23, written down here from the layout rather than taken
// from the codec's own field lists, so that two fields swapped there are caught.

// Row 9 and row 10 states and row 14 flags, one set at a time: only its byte is 1.
TEST(ParamFileOrder, OneByteStatesEachAtItsPlace) {
    // Describes a row of one-byte states: its number, its length, and an accessor that returns a
    // reference so the test can clear and set the i-th state without knowing the field.
    struct Row {
        int row;
        int count;
        std::function<bool&(ParameterRecord&, int)> state;
    };
    using R = ParameterRecord;
    // Lists the flags in file order. It is static so that the lambda for row 14 can use it without
    // capturing it.
    static bool R::*const flags[] = {&R::finalRender,   &R::syncingControls, &R::autoDistribute,
                                     &R::minimalMargin, &R::lowerTextPass,   &R::reservedFlag,
                                     &R::polyOpenSide,  &R::polyDrawing,     &R::shapeReady,
                                     &R::splitBySides,  &R::correctionBlur};
    const Row rows[] = {
        {9, 14, [](R& r, int i) -> bool& { return r.checkBox[size_t(i + 1)]; }},
        {10, 37,
         [](R& r, int i) -> bool& {
             // Bytes 0 and 1 are the bold and italic buttons, so byte 2 is speedButton[1] and byte
             // 36 is speedButton[35].
             return i == 0 ? r.boldButton : i == 1 ? r.italicButton : r.speedButton[size_t(i - 1)];
         }},
        {14, 11, [](R& r, int i) -> bool& { return r.*flags[i]; }},
        {22, 5, [](R& r, int i) -> bool& { return r.centrePicShown[size_t(i + 1)]; }},
        {23, 5, [](R& r, int i) -> bool& { return r.centrePicAutoSize[size_t(i + 1)]; }},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < row.count; ++i) {
            SCOPED_TRACE(testing::Message() << "row " << row.row << " byte " << i);
            ParameterRecord rec = defaultRecord();
            // Some states are set in the default record, such as speed button 28, so the row is
            // cleared before the one under test is set.
            for (int k = 0; k < row.count; ++k) row.state(rec, k) = false;
            row.state(rec, i) = true;
            const QByteArray f = writeParameterFile(rec);
            QByteArray expected(row.count, '\0');
            expected[i] = 1;
            EXPECT_EQ(f.mid(layoutOf(f).row[size_t(row.row)], row.count).toHex(' '),
                      expected.toHex(' '));
        }
    }
}

// Gives each control its own number, so two exchanged fields cannot cancel out. The hundreds digit
// tells the kind of control and the rest its index: 305 is the caption colour of panel 5 and 521
// is UpDown21.
TEST(ParamFileOrder, ControlValuesRow11) {
    ParameterRecord rec = defaultRecord();
    ControlValues& v = rec.values;
    v.spinEdit1 = 101;
    v.spinedit2 = 102;
    for (int p = 1; p <= 7; ++p) {
        v.panelColour[size_t(p)] = 200 + p;
        v.panelCaptionColour[size_t(p)] = 300 + p;
    }
    for (int t = 1; t <= 4; ++t) v.trackBar[size_t(t)] = 400 + t;
    for (int u = 1; u <= 43; ++u) v.upDown[size_t(u)] = 500 + u;

    std::vector<int32_t> expected{101, 102};
    // The two colours of a panel are stored side by side, panel by panel, not as two separate
    // runs.
    for (int p = 1; p <= 7; ++p) expected.insert(expected.end(), {200 + p, 300 + p});
    for (int t = 1; t <= 4; ++t) expected.push_back(400 + t);
    for (int u = 2; u <= 9; ++u) expected.push_back(500 + u);
    // The second copy of UpDown9, which brings the total to 2 + 14 + 4 + 8 + 1 + 32 = 61.
    expected.push_back(509);
    for (int u = 10; u <= 41; ++u) expected.push_back(500 + u);
    ASSERT_EQ(expected.size(), 61u);

    const QByteArray f = writeParameterFile(rec);
    const Layout l = layoutOf(f);
    std::vector<int32_t> stored;
    for (int i = 0; i < 61; ++i) stored.push_back(getI32(f, valueAt(l, i)));
    EXPECT_EQ(stored, expected);
}

TEST(ParamFileOrder, ModelIntsAndDoublesRows13And15) {
    using R = ParameterRecord;
    // The expected order of rows 13 and 15 as member pointers. The one-byte fields come first in
    // row 13 and the full int32 fields follow from index 4.
    static uint8_t R::*const bytes[] = {&R::layoutRing, &R::selectedRing, &R::shapeKind,
                                        &R::activeRingEditor};
    static int32_t R::*const ints[] = {
        &R::inkColour,         &R::centreCharHeightPct, &R::centreCharWidthPct, &R::reservedInt,
        &R::defaultFrameCount, &R::frameColour,         &R::cornerCount,        &R::editorRadiusXPx,
        &R::editorRadiusYPx,   &R::editorRadiusPx,      &R::sealSizeMm,         &R::selectedPicture,
        &R::editorMouseX,      &R::editorMouseY};
    static double R::*const doubles[] = {&R::sealPosXCm,
                                         &R::sealPosYCm,
                                         &R::sheetWidthCm,
                                         &R::sheetHeightCm,
                                         &R::centreLetterSpacing,
                                         &R::centreLineSpacing,
                                         &R::outlineThickness,
                                         &R::inscribedRadius,
                                         &R::centreMmPerPoint,
                                         &R::ringMmPerPoint,
                                         &R::pathLength,
                                         &R::ringLetterSpacing,
                                         &R::defaultFrameThickness,
                                         &R::stepperResult,
                                         &R::frameLine1,
                                         &R::frameLine2,
                                         &R::frameGap,
                                         &R::radius,
                                         &R::radiusX,
                                         &R::radiusY};
    // Ties the lists to the row sizes in layoutOf: 18 x 4 = 72 bytes and 20 x 8 = 160 bytes. A new
    // stored field has to change both.
    static_assert(std::size(bytes) + std::size(ints) == 18 && std::size(doubles) == 20);

    ParameterRecord rec = defaultRecord();
    // Values from 0xF0 up have the top bit set, so a sign-extended byte would show as a negative
    // number. Ring 0xF1 would be refused by the reader, so this test writes and inspects the bytes
    // but does not read them back.
    for (size_t i = 0; i < std::size(bytes); ++i) rec.*bytes[i] = uint8_t(0xF0 + i);
    for (size_t i = 0; i < std::size(ints); ++i) rec.*ints[i] = int32_t(0x01020300 + i);
    // A quarter is exact in binary, so the comparison below needs no tolerance.
    for (size_t i = 0; i < std::size(doubles); ++i) rec.*doubles[i] = 1000.25 + double(i);
    const QByteArray f = writeParameterFile(rec);
    const Layout l = layoutOf(f);
    for (size_t i = 0; i < std::size(bytes); ++i)
        EXPECT_EQ(getI32(f, l.row[13] + 4 * qsizetype(i)), int32_t(0xF0 + i)) << i;
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(getI32(f, l.row[13] + 4 * qsizetype(i + 4)), int32_t(0x01020300 + i)) << i;
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_EQ(getF64(f, l.row[15] + 8 * qsizetype(i)), 1000.25 + double(i)) << i;
}

// Six consecutive rows hold five slots each, doubles in 16 and 17 and int32 values in 18 to 21.
// Different bases and opposite signs tell the rows apart, and adding the slot number tells the
// slots apart.
TEST(ParamFileOrder, CentrePictureSlotsRows16To21) {
    ParameterRecord rec = defaultRecord();
    for (int p = 1; p <= 5; ++p) {
        const size_t i = size_t(p);
        rec.centrePicOffsetX[i] = p + 0.5;
        rec.centrePicOffsetY[i] = -p - 0.25;
        rec.centrePicColour[i] = 0x100 + p;
        rec.centrePicColourAtLoad[i] = 0x200 + p;
        rec.centrePicWidthPct[i] = 300 + p;
        rec.centrePicHeightPct[i] = 400 + p;
    }
    const QByteArray f = writeParameterFile(rec);
    const Layout l = layoutOf(f);
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        const qsizetype k = p - 1;
        EXPECT_EQ(getF64(f, l.row[16] + 8 * k), p + 0.5);
        EXPECT_EQ(getF64(f, l.row[17] + 8 * k), -p - 0.25);
        EXPECT_EQ(getI32(f, l.row[18] + 4 * k), 0x100 + p);
        EXPECT_EQ(getI32(f, l.row[19] + 4 * k), 0x200 + p);
        EXPECT_EQ(getI32(f, l.row[20] + 4 * k), 300 + p);
        EXPECT_EQ(getI32(f, l.row[21] + 4 * k), 400 + p);
    }
}

// Comparing the two files is not enough: a field lost in the same way on both passes could still
// give equal bytes. The comparisons with the original record close that gap.
TEST(ParamFileRoundTrip, WriteReadWriteIsByteIdentical) {
    for (const ParameterRecord& rec : {defaultRecord(), richRecord()}) {
        const QByteArray first = writeParameterFile(rec);
        const auto back = readOk(first);
        ASSERT_TRUE(back);
        EXPECT_EQ(writeParameterFile(*back), first);
        EXPECT_EQ(back->outlineSides, rec.outlineSides);
        EXPECT_EQ(back->centrePicBitmap[2], rec.centrePicBitmap[2]);
        EXPECT_EQ(back->upperText, rec.upperText);
        EXPECT_EQ(back->centreText, rec.centreText);
        EXPECT_EQ(back->texts, rec.texts);
        EXPECT_EQ(back->values, rec.values);
        EXPECT_EQ(back->checkBox, rec.checkBox);
        EXPECT_EQ(back->speedButton, rec.speedButton);
        EXPECT_EQ(back->textRings, rec.textRings);
    }
}

TEST(ParamFileRoundTrip, SixteenAndTwentyFourBitPicturesKeepTheirDepth) {
    ParameterRecord rec = defaultRecord();
    QImage rgb16(5, 3, QImage::Format_RGB16);
    // Pure red is exact in a 16-bit picture: its five red bits are all set and expand to 255
    // again, so the pixel can be compared without rounding.
    rgb16.fill(QColor(255, 0, 0));
    QImage rgb32(4, 4, QImage::Format_RGB32);
    rgb32.fill(QColor(10, 200, 30));
    rec.centrePicBitmap[4] = rgb16;
    rec.underlinePictures[50] = rgb32;
    rec.underlinePictures[49] = QImage(); // a null picture becomes a white 1 x 1
    const QByteArray f = writeParameterFile(rec);
    const auto back = readOk(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->centrePicBitmap[4].depth(), 16);
    EXPECT_EQ(back->centrePicBitmap[4].pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(back->underlinePictures[50].pixel(3, 3), qRgb(10, 200, 30));
    EXPECT_EQ(back->underlinePictures[49].size(), QSize(1, 1));
    EXPECT_EQ(back->underlinePictures[49].depth(), 1);
    // The null picture has already become 1 x 1 in the first file, so writing the record that was
    // read gives the same bytes again.
    EXPECT_EQ(writeParameterFile(*back), f);
}

TEST(ParamFileRoundTrip, TrailingBytesAreIgnored) {
    const auto back = readOk(defaultFile() + QByteArray(1000, '\x7F'));
    ASSERT_TRUE(back);
    EXPECT_EQ(writeParameterFile(*back), defaultFile());
}

// The largest accepted table: kMaxStoredSides plus the five extra elements makes 1001, so row 3
// starts at 4 + 32032 = 32036. The next higher count, 997, is refused in SideCountOutsideTheTable.
TEST(ParamFileRoundTrip, MaximumSideCount) {
    auto sr = std::make_unique<StateAndRender>();
    sr->state.shapeKind = kShapePolyline;
    sr->state.sideCount = kMaxStoredSides;
    for (int i = 0; i <= kMaxSides; ++i) sr->state.outlineSides[i] = {double(i), 1, 2, -double(i)};
    const QByteArray f = writeParameterFile(recordFromState(sr->state, sr->render));
    EXPECT_EQ(layoutOf(f).row[3], 4 + 32 * 1001);
    const auto back = readOk(f);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->outlineSides.size(), 1001u);
    EXPECT_EQ(back->outlineSides[1000], (TSide{1000, 1, 2, -1000}));
}

// ---------------------------------------------------------------------------
// Refused files.

TEST(ParamFileRefused, TruncatedAtEveryRowBoundary) {
    for (const ParameterRecord& rec : {defaultRecord(), richRecord()}) {
        const QByteArray f = writeParameterFile(rec);
        const Layout l = layoutOf(f);
        // Takes rows 1 to 24, leaving out the unused element 0 and the end of the file, which
        // would not be a cut at all. Row 1 gives the empty file.
        std::vector<qsizetype> cuts(l.row.begin() + 1, l.row.end() - 1);
        // For a blob the cuts fall inside its length, right after the length, and after the first
        // byte of its contents.
        for (qsizetype at : l.blob) cuts.insert(cuts.end(), {at + 2, at + 4, at + 5});
        for (qsizetype at : l.text) cuts.push_back(at + 1);
        cuts.push_back(l.row[25] - 1);
        for (qsizetype cut : cuts) {
            SCOPED_TRACE(cut);
            refusal(f.left(cut));
        }
    }
}

// Shrinks the pictures to one pixel because the file is read again for each of its bytes. ASSERT
// stops at the first cut that goes wrong rather than reporting thousands.
TEST(ParamFileRefused, TruncatedAtEveryByteOfASmallFile) {
    ParameterRecord rec = defaultRecord();
    for (QImage& p : rec.centrePicBitmap) p = makeMonoImage(1, 1);
    for (QImage& p : rec.underlinePictures) p = makeMonoImage(1, 1);
    const QByteArray f = writeParameterFile(rec);
    ASSERT_TRUE(readOk(f));
    for (qsizetype cut = 0; cut < f.size(); ++cut) {
        QString error;
        ASSERT_FALSE(readParameterFile(f.left(cut), QStringLiteral("s.m80"), &error)) << cut;
        ASSERT_TRUE(error.startsWith(QStringLiteral("Файл «s.m80» повреждён: "))) << cut;
    }
}

// 997 is one more than the table allows. INT32_MAX checks that the limit is applied before N + 5
// or 32 x N is worked out in 32 bits, where either would overflow.
TEST(ParamFileRefused, SideCountOutsideTheTable) {
    for (int32_t n : {-1, 997, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(n);
        QByteArray f = defaultFile();
        putI32(f, 0, n);
        EXPECT_TRUE(refusal(f).contains(QStringLiteral("число сторон")));
    }
}

TEST(ParamFileRefused, BlobLengths) {
    const Layout l = layoutOf(defaultFile());
    for (int32_t length : {-1, INT32_MIN, kMaxBlobBytes + 1, INT32_MAX}) {
        SCOPED_TRACE(length);
        QByteArray f = defaultFile();
        // Blob index 3 is the fourth centre picture, and the message counts from 1.
        putI32(f, l.blob[3], length);
        EXPECT_TRUE(refusal(f).contains(QStringLiteral("рисунок в центре 4")));
    }
    // A length within the limit that runs past the end of the file.
    QByteArray f = defaultFile();
    putI32(f, l.blob[56], kMaxBlobBytes);
    EXPECT_TRUE(refusal(f).contains(QStringLiteral("текст нижних строк")));
}

// The lengths stay valid and just the contents are damaged, so the refusal has to come from
// decoding the blob. The cases are the first centre picture, the last underline picture and the
// last text.
TEST(ParamFileRefused, CorruptPictureOrTextBlobNamesIt) {
    const Layout l = layoutOf(defaultFile());
    struct Case {
        int blob;
        const char* named;
    };
    for (const Case c :
         {Case{0, "рисунок в центре 1"}, Case{5 + 49, "рисунок линии подчёркивания строки 50"},
          Case{57, "текст строк в центре"}}) {
        SCOPED_TRACE(c.named);
        QByteArray f = defaultFile();
        const qsizetype at = l.blob[size_t(c.blob)] + 4;
        for (qsizetype i = 0; i < 12; ++i) f[at + i] = 'Z'; // no "BM", no "{\rtf"
        const QString error = refusal(f);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << error.toStdString();
    }
}

// These numbers select a table entry or scale a drawing, so the reader refuses them when they are
// out of range. Both ends are tried where there are two: star kinds 0 and 18, pictures 0 and 6.
TEST(ParamFileRefused, ValuesOutsideTheTablesTheySelect) {
    const Layout l = layoutOf(defaultFile());
    struct Case {
        const char* what;
        qsizetype at;
        int32_t value; // written as int32 or, at a byte offset, as its low byte
        bool byte;
    };
    // Offsets within the record as laid out in TextRingRecordIs72BytesWithZeroPadding: star kind
    // at 0, picture count at 16, character width at 24 and height at 28.
    const qsizetype ring3 = l.row[12] + 2 * 72;
    for (const Case c : {
             Case{"вид звёзд строки 3", ring3, 0, true},
             Case{"вид звёзд строки 3", ring3, 18, true},
             Case{"количество рисунков линии подчёркивания строки 3", ring3 + 16, 0, false},
             Case{"ширина символов строки 3", ring3 + 24, 0, false},
             Case{"высота символов строки 3", ring3 + 28, -5, false},
             Case{"номер текущей строки", l.row[13] + 4, 51, false},
             Case{"номер текущей строки", l.row[13] + 4, 256, false},
             Case{"номер текущего рисунка", l.row[13] + 4 * 15, 6, false},
             Case{"номер текущего рисунка", l.row[13] + 4 * 15, 0, false},
             Case{"ширина символов в центре", l.row[13] + 4 * 6, 0, false},
             Case{"количество рисунков рамки", l.row[24] + 8, 0, false},
         }) {
        SCOPED_TRACE(c.what);
        QByteArray f = defaultFile();
        if (c.byte)
            f[c.at] = char(c.value);
        else
            putI32(f, c.at, c.value);
        const QString error = refusal(f);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.what))) << error.toStdString();
    }
}

// One double from each kind of place that holds them: the first side, the top margin of ring 1,
// the radius, the vertical offset of slot 5 and the frame thickness. The refusal helper makes the
// checks, so its return value is not needed.
TEST(ParamFileRefused, NonFiniteDoubles) {
    const Layout l = layoutOf(defaultFile());
    for (qsizetype at :
         {qsizetype{4}, l.row[12] + 40, l.row[15] + 8 * 17, l.row[17] + 32, l.row[24]}) {
        for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            QByteArray f = defaultFile();
            putF64(f, at, v);
            refusal(f);
        }
    }
}

// ---------------------------------------------------------------------------
// State bridge.

TEST(ParamFileState, DefaultStateRoundTripRestoresEveryStoredValue) {
    auto start = std::make_unique<StateAndRender>();
    const QByteArray f = writeParameterFile(recordFromState(start->state, start->render));
    const auto rec = readOk(f);
    ASSERT_TRUE(rec);

    // A design that differs everywhere, including what the file does not store.
    auto other = std::make_unique<StateAndRender>();
    applyRecordToState(richRecord(), other->state, other->render);
    SealState& s = other->state;
    // With N = 0 the file holds elements 0 to 4, so element 900 is outside what applying the
    // record may overwrite.
    s.outlineSides[900] = {9, 9, 9, 9};
    s.controls.framePattern = makeMonoImage(3, 3);
    s.controls.useSubPicture = true;
    s.controls.subPictureWidthPct = 150;
    s.controls.rotationSmear = true;
    s.controls.clickAction = 2;
    s.subPictureOffsetX = 4.5;
    EditorState window;
    window.editorMouseX = 12;
    window.stepperResult = 3.5;
    window.autoPreview = true;

    applyRecordToState(*rec, s, other->render, window);
    // Turning the result back into a file covers the stored fields in one comparison; the checks
    // below name some of them so that a failure is easier to place.
    EXPECT_EQ(writeParameterFile(recordFromState(s, other->render, window)), f);
    EXPECT_EQ(s.shapeKind, kShapeCircle);
    EXPECT_EQ(s.sideCount, 0);
    EXPECT_EQ(s.outlineSides[1], TSide{});
    EXPECT_DOUBLE_EQ(s.textRings[1].marginTop, 0.2);
    EXPECT_EQ(s.textRings[2], start->state.textRings[2]);
    EXPECT_EQ(s.centrePicBitmap[1], builtinCoatOfArms());
    EXPECT_EQ(s.underlinePictures[50], builtinBandPattern());
    EXPECT_EQ(s.controls.upperText, RichText{});
    EXPECT_FALSE(s.controls.pictureFrame);
    EXPECT_EQ(s.controls.resolutionPx, 1000);
    EXPECT_EQ(other->render.layoutRing, 0);
    EXPECT_DOUBLE_EQ(other->render.pathLength, 0.0);
    // Not stored: kept.
    EXPECT_EQ(s.outlineSides[900], (TSide{9, 9, 9, 9}));
    EXPECT_EQ(s.controls.framePattern.size(), QSize(3, 3));
    EXPECT_TRUE(s.controls.useSubPicture);
    EXPECT_EQ(s.controls.subPictureWidthPct, 150);
    EXPECT_TRUE(s.controls.rotationSmear);
    EXPECT_EQ(s.controls.clickAction, 2);
    EXPECT_DOUBLE_EQ(s.subPictureOffsetX, 4.5);
    EXPECT_TRUE(window.autoPreview);
    // The window's stored values come from the file.
    EXPECT_EQ(window.editorMouseX, 0);
    EXPECT_EQ(window.stepperResult, 0.0);
}

// The opposite direction: a rich file applied to a fresh state, checking the design, the render
// values and the editor values separately because they land in three objects.
TEST(ParamFileState, RichDesignSurvivesTheFile) {
    const ParameterRecord rec = richRecord();
    const auto back = readOk(writeParameterFile(rec));
    ASSERT_TRUE(back);
    auto sr = std::make_unique<StateAndRender>();
    applyRecordToState(*back, sr->state, sr->render, sr->editor);
    const SealState& s = sr->state;
    EXPECT_EQ(s.shapeKind, kShapePolyline);
    EXPECT_EQ(s.sideCount, 3);
    EXPECT_EQ(s.outlineSides[2], (TSide{4, -7, 12.125, 8}));
    EXPECT_EQ(s.outlineSides[6], (TSide{1, 2, 3, 4}));
    EXPECT_EQ(s.textRings[2], rec.textRings[2]);
    EXPECT_EQ(s.selectedRing, 2);
    EXPECT_EQ(s.selectedPicture, 3);
    EXPECT_EQ(s.centrePicBitmap[2], rec.centrePicBitmap[2]);
    EXPECT_EQ(s.controls.upperText, rec.upperText);
    EXPECT_TRUE(s.controls.pictureFrame);
    EXPECT_TRUE(s.controls.angleQuotes);
    EXPECT_EQ(s.controls.inkRed, 200);
    EXPECT_EQ(s.controls.resolutionPx, 2800);
    EXPECT_EQ(s.controls.rotationDeg, -45);
    EXPECT_TRUE(s.controls.previewButtonDown);
    EXPECT_FALSE(s.correctionBlur);
    EXPECT_EQ(s.frameStyle, (TBandStyle{2.25, 1000, false, true}));
    EXPECT_EQ(sr->render.layoutRing, 7);
    EXPECT_TRUE(sr->render.finalRender);
    EXPECT_EQ(sr->editor.editorMouseX, 31);
    EXPECT_EQ(sr->editor.editorMouseY, -4);
    EXPECT_TRUE(sr->editor.syncingControls);
    EXPECT_EQ(sr->editor.stepperResult, 0.7);
}

// The position is put straight into the record and not sent through a file, so what is tested is
// the limiting done by applyRecordToState and not the 16-bit reading.
TEST(ParamFileState, ControlSettingsAreBroughtIntoTheirControlsRanges) {
    // Every control whose stored position the reader takes back, one step
    // beyond each end of its range.
    for (const ControlBinding& b : controlBindings()) {
        // Controls whose setting is not taken back from the stored position, or is not a whole
        // number, have no clamped value to compare.
        if (!b.restoredFromControl || b.type != ValueType::Whole) continue;
        SCOPED_TRACE(b.objectName);
        for (const int32_t beyond : {b.low - 1, b.high + 1}) {
            ParameterRecord rec = defaultRecord();
            setShownValue(rec, b.id, beyond);
            auto sr = std::make_unique<StateAndRender>();
            applyRecordToState(rec, sr->state, sr->render);
            EXPECT_EQ(wholeValue(b, sr->state), std::clamp(beyond, b.low, b.high));
        }
    }
    ParameterRecord rec = defaultRecord();
    // Element 0 is unused. The track bars hold 255, -3, 256 and 1000, which end as brightness 254
    // and ink 0, 255 and 255: the brightness range stops one short of the ink range.
    rec.values.trackBar = {0, 255, -3, 256, 1000};
    // The limits differ per control: 100 rises to 250, -400 to -360 and 0 to 1, while 21 falls to
    // 20.
    rec.values.upDown[22] = 100;
    rec.values.upDown[39] = -400;
    rec.values.upDown[40] = 0;
    rec.values.upDown[41] = 21;
    auto sr = std::make_unique<StateAndRender>();
    applyRecordToState(rec, sr->state, sr->render);
    const ControlSettings& c = sr->state.controls;
    EXPECT_EQ(c.brightness, 254);
    EXPECT_EQ(c.inkRed, 0);
    EXPECT_EQ(c.inkGreen, 255);
    EXPECT_EQ(c.inkBlue, 255);
    EXPECT_EQ(c.resolutionPx, 250);
    EXPECT_EQ(c.rotationDeg, -360);
    EXPECT_EQ(c.correctionLines, 1);
    EXPECT_EQ(c.smearTolerance, 20);
}

TEST(ParamFileState, MinimalMarginFollowsItsCheckBox) {
    // The ring layout reads "Минимальный отступ" from CheckBox3 at every ring, so
    // where row 9 and row 14 disagree the box decides what is drawn.
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box);
        ParameterRecord rec = defaultRecord();
        rec.checkBox[3] = box;
        // The two stored copies are made to disagree in both directions, so a rule such as "either
        // one set" would fail as well.
        rec.minimalMargin = !box;
        auto sr = std::make_unique<StateAndRender>();
        applyRecordToState(rec, sr->state, sr->render);
        EXPECT_EQ(sr->state.minimalMargin, box);
    }
}

// The reader refuses non-finite doubles, so a path length of infinity or NaN has to become 0 on
// its way from the state to the file. Otherwise saving would produce a design that cannot be
// opened again.
TEST(ParamFileState, PathLengthBeyondTheDoubleRangeKeepsTheFileReadable) {
    for (const double length : {HUGE_VAL, std::nan("")}) {
        auto sr = std::make_unique<StateAndRender>();
        sr->render.pathLength = length;
        const auto back = readOk(writeParameterFile(recordFromState(sr->state, sr->render)));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pathLength, 0.0);
    }
}

// The record also stores what the editor's controls show. These texts, flags and positions have to
// follow from the default state alone, since no window exists in this test.
TEST(ParamFileState, StartUpControlsAsTheEditorShowsThem) {
    using enum ControlId;
    const ParameterRecord& rec = defaultRecord();
    // Binds the record so that the checks read as control and expected text; flag and value below
    // do the same for the other two kinds of row.
    const auto text = [&](ControlId id) { return shownText(rec, id); };
    EXPECT_EQ(text(RingPlacementComboBox), QStringLiteral("Снизу"));
    EXPECT_EQ(text(RingFontNameBox), QStringLiteral("Arial"));
    EXPECT_EQ(text(CentreFontNameBox), QStringLiteral("Arial"));
    EXPECT_EQ(text(RingFontSizeBox), QStringLiteral("15"));
    EXPECT_EQ(text(RingOffsetEdit), QStringLiteral("0"));
    EXPECT_EQ(text(RingCharWidthEdit), QStringLiteral("100"));
    EXPECT_EQ(text(RingUnderlinePictureCountEdit), QStringLiteral("40"));
    EXPECT_EQ(text(RingStarEdit), QStringLiteral("*"));
    EXPECT_EQ(text(PictureWidthEdit), QStringLiteral("90"));
    // Fractions are compared through canonicalNumberText, so the test does not fix how a number
    // such as 0.2 is spelled.
    EXPECT_EQ(text(RingMarginTopEdit), canonicalNumberText(0.2));
    EXPECT_EQ(text(SheetHeightEdit), canonicalNumberText(29.7));
    EXPECT_EQ(text(RadiusEdit), QStringLiteral("19"));
    EXPECT_EQ(text(RadiusYEdit), QStringLiteral("19"));
    EXPECT_TRUE(text(SideX2Edit).isEmpty());
    EXPECT_EQ(text(RingSizeMmEdit), QStringLiteral("3")); // 15 pt x 0.2 mm
    EXPECT_EQ(text(CentreSizeMmEdit), canonicalNumberText(7.5));
    EXPECT_EQ(text(ResolutionEdit), QStringLiteral("1000"));
    EXPECT_EQ(text(CorrectionLinesEdit), QStringLiteral("1000"));
    EXPECT_EQ(text(SmearToleranceEdit), QStringLiteral("3"));

    const auto flag = [&](ControlId id) { return shownFlag(rec, id); };
    EXPECT_TRUE(flag(FrameEvenCheckBox));
    EXPECT_TRUE(flag(AutoDistributeCheckBox));
    EXPECT_FALSE(flag(RingUnderlineFromPicturesCheckBox));
    EXPECT_TRUE(flag(RingUnderlineEvenCheckBox));
    EXPECT_TRUE(flag(PictureShownCheckBox));
    EXPECT_TRUE(flag(PictureAutoSizeCheckBox));
    // Of the numbered buttons only "Размытие" is down at start-up.
    for (int b = 1; b <= kStoredSpeedButtons; ++b) EXPECT_EQ(rec.speedButton[b], b == 28) << b;
    EXPECT_TRUE(flag(CorrectionBlurButton));

    const auto value = [&](ControlId id) { return shownValue(rec, id); };
    EXPECT_EQ(value(SealSizeSpinEdit), 40);
    EXPECT_EQ(value(CornerCountSpinEdit), 3);
    EXPECT_EQ(value(FrameColourPanel), 0);
    EXPECT_EQ(rec.values.panelCaptionColour[3], kWhite); // the caption of FrameColourPanel
    EXPECT_EQ(value(BrightnessTrackBar), 127);
    EXPECT_EQ(value(FramePictureCountUpDown), 40);
    EXPECT_EQ(value(RingFontSizeUpDown), 15);
    EXPECT_EQ(value(RingStarUpDown), 1);
    EXPECT_EQ(value(RingSelectorUpDown), 50);
    EXPECT_EQ(value(ResolutionUpDown), 1000);
    EXPECT_EQ(value(PictureSelectorUpDown), 5);
    EXPECT_EQ(value(SheetWidthStepper), 1000);
    EXPECT_EQ(value(CorrectionLinesUpDown), 1000);
    EXPECT_EQ(value(SmearToleranceUpDown), 3);
    EXPECT_EQ(value(RadiusStepper), 0);
    // Panels that only hold other controls show the system colours.
    EXPECT_EQ(rec.values.panelColour[1], static_cast<TColor>(0x8000000Fu));
    EXPECT_EQ(rec.values.panelCaptionColour[7], static_cast<TColor>(0x80000008u));
}

// The controls show one ring, one picture slot and one side at a time. Here ring 2, slot 3 and
// side 2 are selected, and their values differ from the defaults, so reading the wrong entry would
// show.
TEST(ParamFileState, SelectedRingSlotAndPolylineSideFillTheControls) {
    using enum ControlId;
    const ParameterRecord rec = richRecord();
    const auto text = [&](ControlId id) { return shownText(rec, id); };
    EXPECT_EQ(text(RingPlacementComboBox), QStringLiteral("Посередине"));
    EXPECT_EQ(text(RingMarginTopEdit), canonicalNumberText(-0.5));
    EXPECT_EQ(text(RingOffsetEdit), QStringLiteral("-30"));
    EXPECT_EQ(text(RingCharWidthEdit), QStringLiteral("80"));
    EXPECT_EQ(text(RingUnderlinePictureCountEdit), QStringLiteral("12"));
    EXPECT_EQ(text(RingStarEdit), fromCp1251("\xA9"));
    EXPECT_EQ(text(PictureWidthEdit), QStringLiteral("-5"));
    EXPECT_EQ(text(PictureOffsetXEdit), canonicalNumberText(-2.5));
    // Side 2 of the polyline is selected (cornerCount holds the side number).
    EXPECT_EQ(text(RadiusEdit), QStringLiteral("4"));
    EXPECT_EQ(text(RadiusYEdit), QStringLiteral("-7"));
    EXPECT_EQ(text(SideX2Edit), canonicalNumberText(12.125));
    EXPECT_EQ(text(SideY2Edit), QStringLiteral("8"));
    const auto flag = [&](ControlId id) { return shownFlag(rec, id); };
    EXPECT_TRUE(flag(RingInverseCheckBox));
    EXPECT_TRUE(flag(RingUnderlineFromPicturesCheckBox));
    EXPECT_TRUE(flag(RingUnderlinePerSideCheckBox));
    EXPECT_FALSE(flag(RingUnderlineEvenCheckBox));
    EXPECT_TRUE(flag(PictureShownCheckBox));
    EXPECT_FALSE(flag(PictureAutoSizeCheckBox)) << "slot 3 is not auto-sized";
    EXPECT_FALSE(flag(CorrectionBlurButton));
    EXPECT_TRUE(flag(CorrectionInaccuracyButton));
    const auto value = [&](ControlId id) { return shownValue(rec, id); };
    EXPECT_EQ(value(RingUnderlineColourPanel), makeTColor(1, 2, 3));
    // The caption colour is the complement of the panel colour, taken per component: 255 - 1, 255
    // - 2 and 255 - 3.
    EXPECT_EQ(rec.values.panelCaptionColour[4], makeTColor(254, 253, 252));
    EXPECT_EQ(value(RingOffsetUpDown), -30);
    // The ring selector runs against the ring numbers: ring 2 puts it at 49, where the start-up
    // design has 50.
    EXPECT_EQ(value(RingSelectorUpDown), 49);
    EXPECT_EQ(value(PictureSelectorUpDown), 3);
    EXPECT_EQ(value(PictureWidthUpDown), 1) << "the up-down stops at its lower end";
    // The lower-text editor is the active one; its typing format fills the ring controls.
    EXPECT_EQ(text(RingFontNameBox), QStringLiteral("Arial"));
}

// ---------------------------------------------------------------------------
// Files on disk and the JSON dump.

TEST(ParamFileDisk, SaveLoadAndErrorsNameTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("печать.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, richRecord(), &error)) << error.toStdString();
    const auto back = loadParameterFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(writeParameterFile(*back), writeParameterFile(richRecord()));

    const QString missing = dir.filePath(QStringLiteral("нет.m80"));
    EXPECT_FALSE(loadParameterFile(missing, &error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();

    QFile bad(dir.filePath(QStringLiteral("bad.m80")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Three bytes are too short even for the side count, so the file opens but counts as damaged,
    // with a different message from a file that cannot be opened.
    bad.write("\x01\x00\x00");
    bad.close();
    EXPECT_FALSE(loadParameterFile(bad.fileName(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Файл «%1» повреждён").arg(bad.fileName())));

    EXPECT_FALSE(
        saveParameterFile(dir.filePath(QStringLiteral("no/such/dir.m80")), richRecord(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("dir.m80")));
}

// Opening "f.m80" that is a named pipe nobody writes to used to wait for ever;
// a device was read up to the size limit. Both are refused at once.
TEST(ParamFileDisk, PipeOrDeviceIsRefusedAtOnceNamingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("f.m80"));
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    for (const QString& path : {fifo, QString::fromLatin1(testing_support::kEndlessDevice)}) {
        // Must exist before the load starts, because a load that blocks on the pipe would not come
        // back to create it. stop() returning false means the load finished without its help.
        testing_support::FifoWatchdog watchdog(fifo);
        QString error;
        EXPECT_FALSE(loadParameterFile(path, &error));
        EXPECT_FALSE(watchdog.stop()) << "waited on " << path.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось открыть файл «%1»: ").arg(path)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("не обычный файл"))) << error.toStdString();
    }
}

// Saving has to apply the reader's limits and do so before the existing file is touched, or a
// design could be replaced by one that cannot be opened.
TEST(ParamFileDisk, SavingRefusesAFileNoReaderTakesBackAndKeepsTheOldOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("печать.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, defaultRecord(), &error)) << error.toStdString();

    ParameterRecord tooManySides = defaultRecord();
    tooManySides.sideCount = kMaxStoredSides + 1;
    // The table is resized to match the count, so the side count is the one thing wrong with this
    // record.
    tooManySides.outlineSides.resize(size_t(kMaxStoredSides + 1 + kExtraStoredSides));
    // 11000 x 11000 pixels at one bit: rows of 1376 bytes, 15,136,000 bytes of pixels.
    ParameterRecord hugePicture = defaultRecord();
    hugePicture.centrePicBitmap[2] = makeMonoImage(11000, 11000);
    // 8400 x 8400 at one bit fits the blob (8.8 MB) but has more pixels than a
    // bitmap is decoded with.
    ParameterRecord manyPixels = defaultRecord();
    manyPixels.underlinePictures[3] = makeMonoImage(8400, 8400);
    struct Case {
        const ParameterRecord* rec;
        const char* named;
    };
    for (const Case c :
         {Case{&tooManySides, "число сторон контура"}, Case{&hugePicture, "рисунок в центре 2"},
          Case{&manyPixels, "рисунок линии подчёркивания строки 3"}}) {
        SCOPED_TRACE(c.named);
        EXPECT_FALSE(saveParameterFile(path, *c.rec, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл «%1»").arg(path)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Checked after each case, since a refused save must leave the earlier contents byte for
        // byte.
        EXPECT_EQ(file.readAll(), defaultFile());
    }
}

// A write that fails half-way (here: the file size limit is reached) must leave
// the design already on disk as it was, and no partial file beside it.
TEST(ParamFileDisk, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("печать.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, defaultRecord(), &error)) << error.toStdString();

    // The size limit is set in a child process, so the test runner and the tests after this one
    // are not affected by it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ ends the process; once it is ignored, the write returns an
        // error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead
        const rlimit lim{8192, 8192};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) std::_Exit(2);
        QString childError;
        const bool saved = saveParameterFile(path, richRecord(), &childError);
        // Ends the child on the spot. If it returned from the test instead, its copy of
        // QTemporaryDir would delete the directory the parent is about to inspect. Code 0 means
        // the save failed with the right message, 1 that it did not, and 2 that the limit could
        // not be set.
        std::_Exit(
            !saved && childError.startsWith(QStringLiteral("Не удалось записать файл «")) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must fail with a message";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), defaultFile());
    // Hidden files are listed too, so a leftover temporary file is found even if its name starts
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("печать.m80")});
}

// In a forked child: limits the address space to 256 MB more than the process
// already has, loads the file and exits with 0 when it loaded.
[[noreturn]] void loadWithAddressSpaceLimit(const QString& path) {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first number in statm is the total size of the process in pages. If it cannot be
        // read, pages stays 0 and the function exits with 2, so a broken measurement does not pass
        // for a successful load.
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    // Pages times page size gives the present size in bytes, and 256 shifted by 20 adds
    // 268,435,456. Counting from the present size keeps the allowance the same however large the
    // test program is.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    const rlimit lim{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &lim) != 0) std::_Exit(2);
    QString error;
    std::_Exit(loadParameterFile(path, &error) ? 0 : 1);
}

// A load that reserved room for the largest possible file up front would run into the limit even
// for a small one. EXPECT_EXIT runs the load in a child process, so the limit does not outlive the
// check.
TEST(ParamFileDisk, LoadingTakesMemoryForTheFileNotForTheLargestPossibleFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The test for the feature is nested because a preprocessor without __has_feature could not
    // parse the call in the same condition that asks whether it exists.
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("s.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, defaultRecord(), &error)) << error.toStdString();
    // The largest file the layout describes is over 800 MB; a 26 kB file must
    // load within a few hundred MB.
    EXPECT_EXIT(loadWithAddressSpaceLimit(path), testing::ExitedWithCode(0), "");
}

// Reads the record back from a written file before dumping it, so the JSON reflects what the file
// holds. Sizes are checked as well as values, so a row that is missing or listed twice is noticed.
TEST(ParamFileDump, WrittenFileAsJsonWithFieldNames) {
    const auto rec = readOk(writeParameterFile(richRecord()));
    ASSERT_TRUE(rec);
    const QByteArray json = parameterRecordToJson(*rec);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString();
    const QJsonObject o = doc.object();

    EXPECT_EQ(o["sideCount"].toInt(), 3);
    // N + 5 = 8 elements, and element 0 is among them, so index 2 is side 2. The arrays for
    // pictures, rings and slots start at number 1 instead: index 1 is picture 2 or ring 2, and
    // index 2 is slot 3.
    EXPECT_EQ(o["outlineSides"].toArray().size(), 8);
    EXPECT_EQ(o["outlineSides"].toArray()[2].toObject()["x2"].toDouble(), 12.125);
    const QJsonObject pic = o["centrePicBitmap"].toArray()[1].toObject();
    EXPECT_EQ(pic["width"].toInt(), 37);
    EXPECT_EQ(pic["height"].toInt(), 11);
    EXPECT_EQ(pic["depth"].toInt(), 1);
    EXPECT_EQ(o["underlinePictures"].toArray().size(), 50);
    const QJsonObject upper = o["Editor1"].toObject();
    EXPECT_EQ(upper["plain"].toArray()[0].toString(), QStringLiteral("ООО «Ромашка»"));
    EXPECT_EQ(upper["plain"].toArray()[1].toString(), QString());
    const QJsonObject run = upper["paragraphs"].toArray()[0].toArray()[0].toObject();
    EXPECT_EQ(run["text"].toString(), QStringLiteral("ООО «Ромашка»"));
    EXPECT_EQ(run["format"].toObject()["face"].toString(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(run["format"].toObject()["bold"].toBool());
    EXPECT_EQ(o["controlTexts"].toObject()["ComboBox1"].toString(), QStringLiteral("Посередине"));
    EXPECT_EQ(o["controlTexts"].toObject().size(), kControlTextCount);
    EXPECT_TRUE(o["checkBoxes"].toObject()["CheckBox1"].toBool());
    EXPECT_EQ(o["speedButtons"].toObject().size(), 37);
    const QJsonObject values = o["controlValues"].toObject();
    EXPECT_EQ(values.size(), 61);
    // The repeated value needs a key of its own, because a second "UpDown9" in the same object
    // would hide the first and leave 60 entries.
    EXPECT_TRUE(values.contains("UpDown9 (again)"));
    EXPECT_FALSE(values.contains("UpDown1"));
    EXPECT_EQ(values["UpDown21"].toInt(), 49);
    EXPECT_EQ(o["textRings"].toArray()[1].toObject()["starKind"].toInt(), 9);
    EXPECT_EQ(
        o["textRings"].toArray()[1].toObject()["underline"].toObject()["pictureCount"].toInt(), 12);
    EXPECT_EQ(o["modelInts"].toObject()["shapeKind"].toInt(), 1);
    EXPECT_EQ(o["modelFlags"].toObject().size(), 11);
    EXPECT_EQ(o["modelDoubles"].toObject()["pathLength"].toDouble(), 119.38);
    EXPECT_EQ(o["centrePicOffsetX"].toArray()[2].toDouble(), -2.5);
    EXPECT_EQ(o["frameStyle"].toObject()["pictureCount"].toInt(), 1000);
    // Keys keep the file order.
    EXPECT_LT(json.indexOf("\"sideCount\""), json.indexOf("\"centrePicBitmap\""));
    EXPECT_LT(json.indexOf("\"modelFlags\""), json.indexOf("\"modelDoubles\""));
    EXPECT_LT(json.indexOf("\"UpDown9\""), json.indexOf("\"UpDown9 (again)\""));
}

} // namespace
