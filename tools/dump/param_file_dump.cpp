/*
 * Turns one parameter record into indented JSON text held in memory. parameterRecordToJson creates
 * a single JsonWriter and hands it by reference to small helpers and to the lambdas given to the
 * forEach visitors, so the order of calls is the order of the output. The writer appends to one
 * growing buffer and keeps a stack of open brackets, from which it works out commas and
 * indentation. Each begin call needs its matching end call, and the buffer is taken once, after
 * the root object is closed.
 */
#include "dump/param_file_dump.h"

#include <QLocale>
#include <QSet>
#include <vector>

namespace morvi {
namespace {

// A small JSON writer that keeps keys in the order they are written (a JSON
// object from Qt sorts them, which would hide the file order).
class JsonWriter {
  public:
    // Pass a key inside an object and leave it null for the root and for array elements; the
    // writer does not check which kind of bracket is open.
    void beginObject(const char* key = nullptr) { open(key, '{'); }
    void endObject() { close('}'); }
    void beginArray(const char* key = nullptr) { open(key, '['); }
    void endArray() { close(']'); }

    // Text must arrive as a QString: a plain char pointer would convert to bool first and print as
    // true.
    void value(const char* key, const QString& v) { item(key, quoted(v)); }
    void value(const char* key, bool v) { item(key, v ? "true" : "false"); }
    void value(const char* key, int64_t v) {
        // The cast picks one overload of number() on platforms where int64_t is long, which would
        // otherwise be ambiguous.
        item(key, QByteArray::number(static_cast<qint64>(v)));
    }
    // Without this overload an int would convert equally well to bool, int64_t or double, and the
    // call would not compile.
    void value(const char* key, int32_t v) { value(key, int64_t{v}); }
    void value(const char* key, uint8_t v) { value(key, int64_t{v}); }
    void value(const char* key, double v) {
        // Gives the fewest digits that read back as the same double, so 0.3 prints as 0.3. Values
        // must be finite, as JSON has no notation for infinity or NaN.
        item(key, QString::number(v, 'g', QLocale::FloatingPointShortest).toUtf8());
    }

    QByteArray take() {
        out_.append('\n');
        return std::move(out_);
    }

  private:
    struct Level {
        bool empty = true;
    };

    // Runs before each item. With two brackets open and one item already written, it appends a
    // comma, a line break and four spaces. The root has no level yet, so it starts without a line
    // break.
    void separator(const char* key) {
        if (!levels_.empty()) {
            if (!levels_.back().empty) out_.append(',');
            levels_.back().empty = false;
            out_.append('\n');
            out_.append(QByteArray(2 * static_cast<int>(levels_.size()), ' '));
        }
        if (key) {
            out_.append(quoted(QString::fromUtf8(key)));
            out_.append(": ");
        }
    }
    void item(const char* key, const QByteArray& text) {
        separator(key);
        out_.append(text);
    }
    void open(const char* key, char bracket) {
        separator(key);
        out_.append(bracket);
        // Pushed only after separator(), so that the bracket counts as an item of its parent and
        // takes the parent's indentation.
        levels_.push_back({});
    }
    void close(char bracket) {
        // Read before the pop discards it. After the pop the stack size is the parent's depth,
        // which lines the closing bracket up with its opening line; an empty container stays on
        // one line as [] or {}.
        const bool wasEmpty = levels_.back().empty;
        levels_.pop_back();
        if (!wasEmpty) {
            out_.append('\n');
            out_.append(QByteArray(2 * static_cast<int>(levels_.size()), ' '));
        }
        out_.append(bracket);
    }
    static QByteArray quoted(const QString& s) {
        QString out = QStringLiteral("\"");
        for (const QChar ch : s) {
            const char16_t u = ch.unicode();
            if (u == u'"' || u == u'\\') {
                out.append(u'\\');
                out.append(ch);
            } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
                out.append(QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QChar(u'0')));
            } else {
                out.append(ch);
            }
        }
        out.append(u'"');
        return out.toUtf8();
    }

    QByteArray out_;
    std::vector<Level> levels_;
};

// Writes no pixels. A null image still gets its entry, with zeros for width, height and depth, so
// the numbering has no gaps.
void picture(JsonWriter& j, const char* indexKey, int index, const QImage& image) {
    j.beginObject();
    j.value(indexKey, index);
    j.value("width", image.width());
    j.value("height", image.height());
    j.value("depth", image.depth());
    j.endObject();
}

void format(JsonWriter& j, const char* key, const CharFormat& f) {
    j.beginObject(key);
    j.value("face", f.faceName);
    j.value("charset", f.charset);
    j.value("sizePt", f.sizePt);
    j.value("bold", f.bold);
    j.value("italic", f.italic);
    j.value("underline", f.underline);
    j.value("strikeOut", f.strikeOut);
    j.value("colour", f.colour);
    j.endObject();
}

void richText(JsonWriter& j, const char* key, const RichText& text) {
    j.beginObject(key);
    j.beginArray("plain");
    for (const RichParagraph& p : text.paragraphs) j.value(nullptr, p.text());
    j.endArray();
    format(j, "typingFormat", text.typingFormat);
    // Each paragraph as runs of characters that share one format.
    j.beginArray("paragraphs");
    for (const RichParagraph& p : text.paragraphs) {
        j.beginArray();
        size_t i = 0;
        while (i < p.chars.size()) {
            // Starting at i + 1 makes each run at least one character long, so the loop always
            // advances. Formats A A B give the runs 0 to 1 and 2 to 2; a paragraph without
            // characters gives an empty array.
            size_t end = i + 1;
            while (end < p.chars.size() && p.chars[end].format == p.chars[i].format) ++end;
            QString run;
            for (size_t k = i; k < end; ++k) run.append(QChar(p.chars[k].ch));
            j.beginObject();
            j.value("text", run);
            format(j, "format", p.chars[i].format);
            j.endObject();
            i = end;
        }
        j.endArray();
    }
    j.endArray();
    j.endObject();
}

// Shared by the ring underlines and the frame, so both carry the same keys.
void bandStyle(JsonWriter& j, const char* key, const TBandStyle& b) {
    j.beginObject(key);
    j.value("thickness", b.thickness);
    j.value("pictureCount", b.pictureCount);
    j.value("even", b.even);
    j.value("perSide", b.perSide);
    j.endObject();
}

template <class T, size_t N>
void slotArray(JsonWriter& j, const char* key, const std::array<T, N>& values) {
    j.beginArray(key);
    // Slots count from 1, so element 0 is left out and an array of N elements prints N - 1 values;
    // the first one printed is slot 1.
    for (size_t p = 1; p < N; ++p) j.value(nullptr, values[p]);
    j.endArray();
}

} // namespace

QByteArray parameterRecordToJson(const ParameterRecord& rec) {
    JsonWriter j;
    j.beginObject();

    j.value("sideCount", rec.sideCount);
    j.beginArray("outlineSides");
    // Goes through the whole container, whatever sideCount says.
    for (size_t i = 0; i < rec.outlineSides.size(); ++i) {
        const TSide& s = rec.outlineSides[i];
        j.beginObject();
        // size_t matches no value() overload exactly, hence the cast.
        j.value("index", static_cast<int64_t>(i));
        j.value("x1", s.x1);
        j.value("y1", s.y1);
        j.value("x2", s.x2);
        j.value("y2", s.y2);
        j.endObject();
    }
    j.endArray();

    j.beginArray("centrePicBitmap");
    for (int p = 1; p <= kCentrePicCount; ++p) picture(j, "slot", p, rec.centrePicBitmap[p]);
    j.endArray();
    j.beginArray("underlinePictures");
    for (int n = 1; n <= kRingCount; ++n) picture(j, "ring", n, rec.underlinePictures[n]);
    j.endArray();

    richText(j, "Editor1", rec.upperText);
    richText(j, "Editor2", rec.lowerText);
    richText(j, "editorc", rec.centreText);

    j.beginObject("controlTexts");
    forEachControlText(rec.texts,
                       [&](const char* name, const QString& text) { j.value(name, text); });
    j.endObject();
    j.beginObject("checkBoxes");
    forEachCheckBox(rec, [&](const char* name, bool ticked) { j.value(name, ticked); });
    j.endObject();
    j.beginObject("speedButtons");
    forEachSpeedButton(rec, [&](const char* name, bool down) { j.value(name, down); });
    j.endObject();
    j.beginObject("controlValues");
    QSet<QByteArray> seen;
    forEachControlValue(rec.values, [&](const char* name, int32_t value, ValueKind) {
        QByteArray key = name;
        // Many JSON readers keep just one of two equal keys, so the second row gets a key of its
        // own, "UpDown9 (again)". This copes with one repeat per name: a third would produce the
        // suffixed key twice.
        if (seen.contains(key)) key += " (again)"; // UpDown9 is stored twice
        seen.insert(key);
        j.value(key.constData(), value);
    });
    j.endObject();

    j.beginArray("textRings");
    for (int n = 1; n <= kRingCount; ++n) {
        const TTextRing& r = rec.textRings[n];
        j.beginObject();
        j.value("ring", n);
        j.value("starKind", r.starKind);
        bandStyle(j, "underline", r.underline);
        j.value("charWidthPct", r.charWidthPct);
        j.value("charHeightPct", r.charHeightPct);
        j.value("placement", r.placement);
        j.value("marginTop", r.marginTop);
        j.value("marginBottom", r.marginBottom);
        j.value("underlineFromPictures", r.underlineFromPictures);
        j.value("inverse", r.inverse);
        j.value("offsetPct", r.offsetPct);
        j.value("underlineColour", r.underlineColour);
        j.endObject();
    }
    j.endArray();

    j.beginObject("modelInts");
    // The auto parameter keeps each field's own type, which then selects the value() overload.
    forEachModelInt(rec, [&](const char* name, auto value) { j.value(name, value); });
    j.endObject();
    j.beginObject("modelFlags");
    forEachModelFlag(rec, [&](const char* name, bool value) { j.value(name, value); });
    j.endObject();
    j.beginObject("modelDoubles");
    forEachModelDouble(rec, [&](const char* name, double value) { j.value(name, value); });
    j.endObject();

    // These rows go straight into the root object, one array per row, with no group around them.
    forEachCentrePicRow(rec, [&](const char* name, const char16_t*, const auto& values) {
        slotArray(j, name, values);
    });
    bandStyle(j, "frameStyle", rec.frameStyle);

    j.endObject();
    return j.take();
}

} // namespace morvi
