// The RTF a Windows rich-text control writes, for our rich text:
//
//   {\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fnil\fcharset204 Arial;}...}
//   {\colortbl ;\red255\green0\blue0;...}
//   \viewkind4\uc1\pard\f0\fs30 first paragraph\par
//   second\b  bold\b0\par
//   \f0\fs30}
//
// Every paragraph ends with \par, so "A\par" is one paragraph and "A\par\par" two,
// the second empty; an empty text has no \par at all. The formatting words after
// the last \par (or alone, for an empty text) carry the typing format; they hold
// no text, so readers open no paragraph for them.
#include "platform/code_pages.h"
#include "platform/rtf.h"
#include "platform/rtf_limits.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace morvi {
namespace {

constexpr int kAnsiCodePage = 1251;

// An RTF colour: the TColor's red, green and blue; its high byte has no place in RTF.
TColor rtfColour(TColor c) {
    return c & 0xFFFFFF;
}

int halfPoints(int32_t sizePt) {
    return 2 * std::clamp(sizePt, 1, kRtfMaxSizePt);
}

class Writer {
  public:
    explicit Writer(const RichText& text) : text_(text) {
        fontIndex(text.typingFormat);
        for (const RichParagraph& p : text.paragraphs)
            for (const RichChar& c : p.chars) {
                fontIndex(c.format);
                colourIndex(c.format.colour);
            }
        colourIndex(text.typingFormat.colour);
    }

    QByteArray write() {
        out_ += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
        for (size_t i = 0; i < fontList_.size(); ++i) {
            const auto& [face, charset] = fontList_[i];
            out_ += "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil\\fcharset" +
                    QByteArray::number(charset) + ' ';
            writeFaceName(face, codePageOfCharset(charset, kAnsiCodePage));
            out_ += ";}";
        }
        out_ += "}\r\n{\\colortbl ;";
        for (TColor c : colourList_)
            out_ += "\\red" + QByteArray::number(tcolorRed(c)) + "\\green" +
                    QByteArray::number(tcolorGreen(c)) + "\\blue" +
                    QByteArray::number(tcolorBlue(c)) + ';';
        out_ += "}\r\n\\viewkind4\\uc1\\pard";
        for (const RichParagraph& p : text_.paragraphs) {
            for (const RichChar& c : p.chars) {
                if (!isParagraphChar(c.ch)) continue;
                switchTo(c.format);
                writeChar(c.ch, codePage_);
            }
            out_ += "\\par\r\n";
        }
        switchTo(text_.typingFormat);
        out_ += "}\r\n";
        return out_;
    }

  private:
    using FontKey = std::pair<QString, int>; // face, charset

    int fontIndex(const CharFormat& f) {
        const FontKey key{f.faceName, f.charset};
        const auto [it, added] = fonts_.emplace(key, static_cast<int>(fontList_.size()));
        if (added) fontList_.push_back(key);
        return it->second;
    }

    // 0 is the colour table's empty first entry (auto): the ink colour.
    int colourIndex(TColor colour) {
        const TColor c = rtfColour(colour);
        if (c == 0) return 0;
        const auto [it, added] = colours_.emplace(c, static_cast<int>(colourList_.size()) + 1);
        if (added) colourList_.push_back(c);
        return it->second;
    }

    void word(const char* name, int value) {
        out_ += '\\';
        out_ += name;
        out_ += QByteArray::number(value);
        pendingDelimiter_ = true;
    }
    void flag(const char* on, const char* off, bool value) {
        out_ += '\\';
        out_ += value ? on : off;
        pendingDelimiter_ = true;
    }

    // Writes the control words that take the reader from the current format to `f`.
    // The first character states its font and size in full, since a control starts
    // from formats of its own.
    void switchTo(const CharFormat& f) {
        const int font = fontIndex(f);
        const int hp = halfPoints(f.sizePt);
        const int colour = colourIndex(f.colour);
        if (!started_ || font != font_) word("f", font);
        if (!started_ || hp != halfPoints_) word("fs", hp);
        if (bold_ != f.bold) flag("b", "b0", f.bold);
        if (italic_ != f.italic) flag("i", "i0", f.italic);
        if (underline_ != f.underline) flag("ul", "ulnone", f.underline);
        if (strike_ != f.strikeOut) flag("strike", "strike0", f.strikeOut);
        if (colour != colour_) word("cf", colour);
        started_ = true;
        font_ = font;
        halfPoints_ = hp;
        bold_ = f.bold;
        italic_ = f.italic;
        underline_ = f.underline;
        strike_ = f.strikeOut;
        colour_ = colour;
        codePage_ = codePageOfCharset(f.charset, kAnsiCodePage);
    }

    void writeChar(char16_t ch, int codePage) {
        if (pendingDelimiter_) {
            out_ += ' ';
            pendingDelimiter_ = false;
        }
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out_ += '\\';
            out_ += static_cast<char>(ch);
        } else if (ch == u'\t') {
            out_ += "\\tab ";
        } else if (ch < 0x80) {
            out_ += static_cast<char>(ch);
        } else if (const int byte = encodeByte(codePage, ch); byte >= 0) {
            out_ += "\\'";
            out_ += kHex[byte >> 4];
            out_ += kHex[byte & 15];
        } else {
            // \uN takes a signed 16-bit N; the "?" is what readers without Unicode show.
            out_ += "\\u" + QByteArray::number(static_cast<int16_t>(ch)) + '?';
        }
    }

    // A face name is text in its own charset; a ";" in it must not end the entry.
    void writeFaceName(const QString& face, int codePage) {
        for (QChar qc : face) {
            const char16_t ch = qc.unicode();
            if (ch < 0x20) continue;
            if (ch == u';')
                out_ += "\\'3b";
            else
                writeChar(ch, codePage);
        }
    }

    static constexpr char kHex[] = "0123456789abcdef";

    const RichText& text_;
    QByteArray out_;
    std::map<FontKey, int> fonts_;
    std::vector<FontKey> fontList_;
    std::map<TColor, int> colours_;
    std::vector<TColor> colourList_; // entries 1, 2, ...

    // The format the reader is in, as far as we have written it.
    bool started_ = false;
    int font_ = 0;
    int halfPoints_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false, strike_ = false;
    int colour_ = 0;
    int codePage_ = kAnsiCodePage;
    bool pendingDelimiter_ = false;
};

} // namespace

QByteArray writeRtf(const RichText& text) {
    return Writer(text).write();
}

} // namespace morvi
