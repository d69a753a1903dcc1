#pragma once
// Rich text as plain data: the content of the three text editors (upper ring
// texts, lower ring texts, centre lines). Widgets show and edit it through
// QTextDocument; the renderer and the parameter file read it directly.
#include "platform/colour.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace morvi {

// The format of one character, as a Windows rich-text control keeps it.
struct CharFormat {
    QString faceName = QStringLiteral("Arial");
    uint8_t charset = 1; // Windows charset number; 1 is the default charset
    int32_t sizePt = 15; // whole points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor colour = 0; // 0 draws in the ink colour

    bool operator==(const CharFormat&) const = default;
};

struct RichChar {
    char16_t ch = u' ';
    CharFormat format;

    bool operator==(const RichChar&) const = default;
};

struct RichParagraph {
    std::vector<RichChar> chars;

    // The characters without their formats.
    QString text() const {
        QString s;
        s.reserve(static_cast<qsizetype>(chars.size()));
        for (const RichChar& c : chars) s.append(QChar(c.ch));
        return s;
    }

    bool operator==(const RichParagraph&) const = default;
};

// Paragraphs in order. A paragraph break at the very end of a text opens no
// further paragraph, two breaks in a row make an empty one; an empty text has
// no paragraphs. `typingFormat` is the format new text is typed in.
struct RichText {
    std::vector<RichParagraph> paragraphs;
    CharFormat typingFormat;

    bool operator==(const RichText&) const = default;
};

// Whether a paragraph can hold `ch`. Left out are the controls below U+0020 other
// than the tab, and what a text document takes for a paragraph break or an object
// (U+2029, U+FDD0, U+FDD1, U+FFFC); the RTF reader and the document conversion
// drop them, the RTF writer skips them.
constexpr bool isParagraphChar(char16_t ch) {
    if (ch < 0x20) return ch == u'\t';
    return ch != 0x2029 && ch != 0xFDD0 && ch != 0xFDD1 && ch != 0xFFFC;
}

} // namespace morvi
