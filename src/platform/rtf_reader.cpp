// Reads RTF as Windows rich-text controls write it (and as rtf_writer.cpp writes it)
// into our rich text. The input is untrusted: the reader is one loop over the bytes
// with an explicit group stack, bounded in depth, in size and in the text it builds.
//
// Paragraphs: \par (and \line, "\" before a line end) ends a paragraph. Characters
// after the last break make a last paragraph; a break at the very end opens none.
// So "" has no paragraphs, "A" and "A\par" one, "A\par\par" and "\par\par" two.
//
// Characters: \'xx and bytes above 0x7F are read in the code page of the current
// font's charset (\cpg overrides it; the default charset 1 and unknown charsets use
// \ansicpg, 1251 when the document names none or one we cannot read); the symbol
// charset takes each byte as the character code. Controls below U+0020 other than
// the tab are dropped.
//
// Formats: text outside any \fN is in the \deff font; a font number without a
// font-table entry is the \deff font too, or Arial in the default charset when that
// is missing as well. No \fs, or \fs0, is 12 pt (\fs24); sizes are whole points,
// half points dropped, within 1 to 1638 pt. Colour 0 (auto, or black) is the ink
// colour, as is text with no \cf (\cf0 is the first table entry, usually auto).
// The typing format is the format in force where the document ends.
#include "platform/code_pages.h"
#include "platform/rounding.h"
#include "platform/rtf.h"
#include "platform/rtf_limits.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvi {
namespace {

constexpr int kDefaultAnsiCodePage = 1251;

enum class Dest : uint8_t {
    Text,
    FontTable,
    ColourTable,
    Skip, // a destination whose content is not text: skipped to its closing brace
};

// The properties each group inherits from its parent and loses at its end.
struct GroupState {
    Dest dest = Dest::Text;
    int font = -1; // -1: the \deff font
    int halfPoints = kRtfDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = -1; // colour-table index; -1: auto, the ink colour
    int uc = 1;      // how many characters after \uN stand in for it

    bool sameFormat(const GroupState& o) const {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && strike == o.strike &&
               colour == o.colour;
    }
};

struct FontEntry {
    QString name;
    int charset = 1;
    int codePage = 0; // from \cpg; 0: the charset's
};

enum class Word : uint8_t {
    Ignore,
    AnsiCpg,
    Deff,
    Plain,
    F,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Cf,
    U,
    Uc,
    Bin,
    Par,
    Char, // stands for one character
    FontTable,
    ColourTable,
    SkipDest,
    Fcharset,
    Cpg,
    Red,
    Green,
    Blue,
};

struct WordInfo {
    Word word;
    char16_t ch = 0;
};

const std::unordered_map<std::string_view, WordInfo>& wordTable() {
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t{
            {"ansicpg", {Word::AnsiCpg}},
            {"deff", {Word::Deff}},
            {"plain", {Word::Plain}},
            {"f", {Word::F}},
            {"fs", {Word::Fs}},
            {"b", {Word::B}},
            {"i", {Word::I}},
            {"ulnone", {Word::UlNone}},
            {"strike", {Word::Strike}},
            {"striked", {Word::Strike}},
            {"cf", {Word::Cf}},
            {"u", {Word::U}},
            {"uc", {Word::Uc}},
            {"bin", {Word::Bin}},
            {"par", {Word::Par}},
            // The editors have no soft line breaks: a line is a paragraph.
            {"line", {Word::Par}},
            {"tab", {Word::Char, u'\t'}},
            {"emdash", {Word::Char, 0x2014}},
            {"endash", {Word::Char, 0x2013}},
            {"emspace", {Word::Char, 0x2003}},
            {"enspace", {Word::Char, 0x2002}},
            {"qmspace", {Word::Char, 0x2005}},
            {"bullet", {Word::Char, 0x2022}},
            {"lquote", {Word::Char, 0x2018}},
            {"rquote", {Word::Char, 0x2019}},
            {"ldblquote", {Word::Char, 0x201C}},
            {"rdblquote", {Word::Char, 0x201D}},
            {"zwj", {Word::Char, 0x200D}},
            {"zwnj", {Word::Char, 0x200C}},
            {"ltrmark", {Word::Char, 0x200E}},
            {"rtlmark", {Word::Char, 0x200F}},
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColourTable}},
            {"fcharset", {Word::Fcharset}},
            {"cpg", {Word::Cpg}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
        };
        for (std::string_view ul : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                    "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
                                    "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(ul, WordInfo{Word::Ul});
        // Destinations that hold no text of ours (tables, pictures, fields' codes,
        // list numbers, document properties, headers...).
        for (std::string_view d : {"stylesheet",
                                   "info",
                                   "pict",
                                   "object",
                                   "header",
                                   "headerl",
                                   "headerr",
                                   "headerf",
                                   "footer",
                                   "footerl",
                                   "footerr",
                                   "footerf",
                                   "footnote",
                                   "annotation",
                                   "atnid",
                                   "atnauthor",
                                   "fldinst",
                                   "listtable",
                                   "listoverridetable",
                                   "revtbl",
                                   "rsidtbl",
                                   "filetbl",
                                   "pntext",
                                   "pntxta",
                                   "pntxtb",
                                   "pn",
                                   "listtext",
                                   "themedata",
                                   "colorschememapping",
                                   "latentstyles",
                                   "datastore",
                                   "xmlnstbl",
                                   "generator",
                                   "nonshppict",
                                   "shp",
                                   "shpinst",
                                   "private",
                                   "comment",
                                   "author",
                                   "operator",
                                   "title",
                                   "subject",
                                   "keywords",
                                   "doccomm",
                                   "company",
                                   "bkmkstart",
                                   "bkmkend",
                                   "txe",
                                   "xe",
                                   "tc",
                                   "rxe",
                                   "do",
                                   "objdata",
                                   "mmathPr",
                                   "fname",
                                   "panose",
                                   "falt",
                                   "userprops",
                                   "docvar"})
            t.emplace(d, WordInfo{Word::SkipDest});
        return t;
    }();
    return table;
}

bool isLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}
int hexValue(uint8_t c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

QString message(const char* text) {
    return QString::fromUtf8(text);
}

class Reader {
  public:
    explicit Reader(const QByteArray& in) : in_(in), n_(in.size()) {}

    std::optional<RichText> read(QString* error) {
        const bool rtf = in_.startsWith("{\\rtf") && (n_ == 5 || !isLetter(at(5)));
        if (!rtf)
            error_ = message("Текст не является документом RTF.");
        else if (n_ > kRtfMaxBytes)
            error_ = message("Документ RTF слишком велик.");
        else
            run();
        if (!error_.isEmpty()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return std::move(out_);
    }

  private:
    uint8_t at(qsizetype i) const { return static_cast<uint8_t>(in_[i]); }

    void run() {
        while (pos_ < n_ && error_.isEmpty()) {
            const uint8_t c = at(pos_);
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                closeGroup();
                if (stack_.empty()) return; // the document ends; anything after is not ours
            } else if (c == '\\') {
                ++pos_;
                control();
            } else {
                ++pos_;
                if (c != '\r' && c != '\n') textByte(c);
            }
        }
        if (error_.isEmpty()) error_ = message("Документ RTF обрывается: не все группы закрыты.");
    }

    GroupState& state() { return stack_.back(); }

    void openGroup() {
        flush();
        skip_ = 0;
        if (static_cast<int>(stack_.size()) >= kRtfMaxDepth) {
            error_ = message("В документе RTF слишком глубоко вложены группы.");
            return;
        }
        stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
    }

    void closeGroup() {
        flush();
        skip_ = 0;
        if (state().dest == Dest::FontTable) commitFont();
        if (stack_.size() == 1) {
            out_.typingFormat = format();
            if (!paragraph_.chars.empty()) out_.paragraphs.push_back(std::move(paragraph_));
        }
        stack_.pop_back();
    }

    // One byte of text, from the input itself or, `escaped`, from \'xx or \{ \} \\.
    // Only a plain ";" ends an entry of the font or colour table.
    void textByte(uint8_t c, bool escaped = false) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (state().dest) {
        case Dest::Text:
            pending_.append(static_cast<char>(c));
            break;
        case Dest::FontTable:
            if (c == ';' && !escaped) {
                flush();
                commitFont();
            } else {
                pending_.append(static_cast<char>(c));
            }
            break;
        case Dest::ColourTable:
            if (c == ';' && !escaped) commitColour();
            break;
        case Dest::Skip:
            break;
        }
    }

    // After a backslash.
    void control() {
        if (pos_ >= n_) return;
        const uint8_t c = at(pos_);
        if (isLetter(c)) {
            const qsizetype start = pos_;
            while (pos_ < n_ && isLetter(at(pos_))) ++pos_;
            const std::string_view name(in_.constData() + start, static_cast<size_t>(pos_ - start));
            bool hasParam = false;
            int param = 0;
            const bool negative = pos_ + 1 < n_ && at(pos_) == '-' && isDigit(at(pos_ + 1));
            if (negative) ++pos_;
            if (pos_ < n_ && isDigit(at(pos_))) {
                hasParam = true;
                int64_t v = 0;
                for (; pos_ < n_ && isDigit(at(pos_)); ++pos_)
                    if (v < 10'000'000'000) v = v * 10 + (at(pos_) - '0'); // saturates
                if (negative) v = -v;
                param = saturateInt32(v);
            }
            if (pos_ < n_ && at(pos_) == ' ') ++pos_; // the delimiter belongs to the word
            word(name, hasParam, param);
            return;
        }
        ++pos_;
        if (c == '\'') {
            int digits = 0, value = 0;
            while (digits < 2 && pos_ < n_ && hexValue(at(pos_)) >= 0) {
                value = value * 16 + hexValue(at(pos_++));
                ++digits;
            }
            if (digits == 2)
                textByte(static_cast<uint8_t>(value), true);
            else if (skip_ > 0)
                --skip_; // a broken escape still stands in for one character
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            textByte(c, true);
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        flush();
        switch (c) {
        case '*':
            state().dest = Dest::Skip; // no destination of ours is marked ignorable
            break;
        case '~':
            emitChar(0x00A0);
            break;
        case '_':
            emitChar(0x2011);
            break;
        case '\r':
        case '\n':
            if (state().dest == Dest::Text) paragraphBreak();
            break;
        default:
            break; // \- optional hyphen, \| \: index marks, unknown symbols
        }
    }

    void word(std::string_view name, bool hasParam, int param) {
        const auto& table = wordTable();
        const auto it = table.find(name);
        const Word w = it == table.end() ? Word::Ignore : it->second.word;
        if (w == Word::Bin) {
            // Binary data follows; it counts as one character when skipped.
            const qsizetype length = hasParam ? std::max(param, 0) : 0;
            pos_ += std::min(length, n_ - pos_);
            if (skip_ > 0) --skip_;
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        flush();
        GroupState& s = state();
        if (s.dest == Dest::Skip) return;
        switch (w) {
        case Word::Ignore:
            return;
        case Word::AnsiCpg:
            if (isKnownCodePage(param)) ansiCodePage_ = param;
            return;
        case Word::Deff:
            if (hasParam) deff_ = param;
            return;
        case Word::Uc:
            s.uc = std::clamp(param, 0, 255);
            return;
        case Word::U:
            if (!hasParam) return;
            if (param >= -32768 && param <= 65535)
                emitChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
            skip_ = s.uc;
            return;
        case Word::Char:
            emitChar(it->second.ch);
            return;
        case Word::FontTable:
            s.dest = Dest::FontTable;
            return;
        case Word::ColourTable:
            s.dest = Dest::ColourTable;
            return;
        case Word::SkipDest:
            s.dest = Dest::Skip;
            return;
        default:
            break;
        }
        switch (s.dest) {
        case Dest::Text:
            textWord(s, w, hasParam, param);
            break;
        case Dest::FontTable:
            fontTableWord(w, hasParam, param);
            break;
        case Dest::ColourTable:
            colourTableWord(w, param);
            break;
        case Dest::Skip:
            break;
        }
    }

    void textWord(GroupState& s, Word w, bool hasParam, int param) {
        const bool on = !hasParam || param != 0;
        switch (w) {
        case Word::Par:
            paragraphBreak();
            break;
        case Word::Plain:
            s.font = -1;
            s.halfPoints = kRtfDefaultHalfPoints;
            s.bold = s.italic = s.underline = s.strike = false;
            s.colour = -1;
            break;
        case Word::F:
            s.font = hasParam ? param : -1;
            break;
        case Word::Fs:
            s.halfPoints = hasParam && param > 0 ? param : kRtfDefaultHalfPoints;
            break;
        case Word::B:
            s.bold = on;
            break;
        case Word::I:
            s.italic = on;
            break;
        case Word::Ul:
            s.underline = on;
            break;
        case Word::UlNone:
            s.underline = false;
            break;
        case Word::Strike:
            s.strike = on;
            break;
        case Word::Cf:
            s.colour = param;
            break;
        default:
            break;
        }
    }

    void fontTableWord(Word w, bool hasParam, int param) {
        switch (w) {
        case Word::F:
            commitFont();
            if (!hasParam) return;
            entryFont_ = param;
            entry_ = FontEntry{};
            break;
        case Word::Fcharset:
            if (param >= 0 && param <= 255) entry_.charset = param;
            break;
        case Word::Cpg:
            if (isKnownCodePage(param)) entry_.codePage = param;
            break;
        default:
            break;
        }
    }

    void colourTableWord(Word w, int param) {
        const int v = std::clamp(param, 0, 255);
        switch (w) {
        case Word::Red:
            red_ = v;
            break;
        case Word::Green:
            green_ = v;
            break;
        case Word::Blue:
            blue_ = v;
            break;
        default:
            return;
        }
        colourGiven_ = true;
    }

    void commitFont() {
        if (entryFont_ < 0) return;
        if (static_cast<int>(fonts_.size()) < kRtfMaxFonts || fonts_.count(entryFont_)) {
            fonts_[entryFont_] = entry_;
            ++fontsChanged_;
        }
        entryFont_ = -1;
    }

    // An entry without \red, \green and \blue is "auto", the ink colour, as black is.
    void commitColour() {
        if (static_cast<int>(colours_.size()) < kRtfMaxColours)
            colours_.push_back(colourGiven_ ? makeTColor(red_, green_, blue_) : 0);
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
    }

    const FontEntry* font(int number) const {
        auto it = fonts_.find(number < 0 ? deff_ : number);
        if (it == fonts_.end() && number >= 0) it = fonts_.find(deff_);
        return it == fonts_.end() ? nullptr : &it->second;
    }

    int codePage(const FontEntry* f) const {
        if (!f) return ansiCodePage_;
        return f->codePage ? f->codePage : codePageOfCharset(f->charset, ansiCodePage_);
    }

    // The format of text in the current group.
    const CharFormat& format() {
        const GroupState& s = state();
        if (formatValid_ && s.sameFormat(formatState_) && formatFontsChanged_ == fontsChanged_ &&
            formatDeff_ == deff_ && formatColours_ == colours_.size())
            return format_;
        CharFormat f;
        if (const FontEntry* e = font(s.font)) {
            f.faceName = e->name;
            f.charset = static_cast<uint8_t>(e->charset);
        } else {
            f.faceName = QStringLiteral("Arial");
            f.charset = 1;
        }
        f.sizePt = std::clamp(s.halfPoints / 2, 1, kRtfMaxSizePt);
        f.bold = s.bold;
        f.italic = s.italic;
        f.underline = s.underline;
        f.strikeOut = s.strike;
        f.colour = s.colour >= 0 && static_cast<size_t>(s.colour) < colours_.size()
                       ? colours_[static_cast<size_t>(s.colour)]
                       : 0;
        format_ = std::move(f);
        formatState_ = s;
        formatFontsChanged_ = fontsChanged_;
        formatDeff_ = deff_;
        formatColours_ = colours_.size();
        formatValid_ = true;
        return format_;
    }

    bool countElement() {
        if (++elements_ <= kRtfMaxElements) return true;
        if (error_.isEmpty()) error_ = message("Текст в документе RTF слишком длинный.");
        return false;
    }

    void paragraphBreak() {
        if (!countElement()) return;
        out_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = RichParagraph{};
    }

    void emitChar(char16_t ch) {
        switch (state().dest) {
        case Dest::Text:
            if (isParagraphChar(ch) && countElement())
                paragraph_.chars.push_back(RichChar{ch, format()});
            break;
        case Dest::FontTable:
            if (entryFont_ >= 0 && ch >= 0x20) entry_.name.append(QChar(ch));
            break;
        default:
            break;
        }
    }

    // Reads the bytes gathered since the last control word, all in one format.
    void flush() {
        if (pending_.isEmpty()) return;
        const Dest dest = state().dest;
        const int cp = dest == Dest::FontTable ? codePage(entryFont_ >= 0 ? &entry_ : nullptr)
                                               : codePage(font(state().font));
        decoded_.clear();
        decoder_.decode(cp, pending_, &decoded_);
        pending_.clear();
        for (QChar ch : std::as_const(decoded_)) {
            emitChar(ch.unicode());
            if (!error_.isEmpty()) return;
        }
    }

    const QByteArray& in_;
    const qsizetype n_;
    qsizetype pos_ = 0;
    QString error_;

    std::vector<GroupState> stack_;
    int skip_ = 0; // characters still to skip after \uN
    QByteArray pending_;
    QString decoded_;
    CodePageDecoder decoder_;

    int ansiCodePage_ = kDefaultAnsiCodePage;
    int deff_ = 0;
    std::map<int, FontEntry> fonts_;
    int fontsChanged_ = 0;
    int entryFont_ = -1; // the font-table entry being read, -1 between entries
    FontEntry entry_;
    std::vector<TColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    CharFormat format_;
    GroupState formatState_;
    int formatFontsChanged_ = 0;
    int formatDeff_ = 0;
    size_t formatColours_ = 0;
    bool formatValid_ = false;

    RichText out_;
    RichParagraph paragraph_;
    qsizetype elements_ = 0;
};

} // namespace

std::optional<RichText> readRtf(const QByteArray& bytes, QString* error) {
    return Reader(bytes).read(error);
}

} // namespace morvi
