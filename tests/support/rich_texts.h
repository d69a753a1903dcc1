#pragma once
// Building rich texts for tests and benchmarks, and reading their paragraphs back.
#include "platform/rich_text.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace morvi::testing_support {

// A character format of a face, a size in points and a charset.
inline CharFormat charFormat(const char* face, int sizePt, int charset = 1) {
    CharFormat f;
    f.faceName = QString::fromUtf8(face);
    f.sizePt = sizePt;
    f.charset = static_cast<uint8_t>(charset);
    return f;
}

// The format with the given decorations and colour.
inline CharFormat styled(CharFormat f, bool bold, bool italic, bool underline, bool strikeOut,
                         TColor colour = 0) {
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strikeOut;
    f.colour = colour;
    return f;
}

// Rich text of paragraphs separated by '\n', all in one format. The empty text
// has no paragraphs at all, as an empty editor gives; use paragraphs({""}) for
// one empty paragraph.
inline RichText richText(const QString& text, const CharFormat& format = {}) {
    RichText rt;
    if (text.isEmpty()) return rt;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        RichParagraph p;
        for (QChar c : line) p.chars.push_back({c.unicode(), format});
        rt.paragraphs.push_back(p);
    }
    return rt;
}

// Appends one paragraph whose characters take the formats in turn, a run of
// `run` characters each.
inline void addParagraph(RichText& text, const QString& line,
                         const std::vector<CharFormat>& formats, size_t run = 1) {
    RichParagraph p;
    for (qsizetype i = 0; i < line.size(); ++i)
        p.chars.push_back(
            {line.at(i).unicode(), formats[(static_cast<size_t>(i) / run) % formats.size()]});
    text.paragraphs.push_back(p);
}

// Rich text of the given paragraphs (an empty string is an empty paragraph), all
// in one format.
inline RichText paragraphs(const std::vector<QString>& lines, const CharFormat& format = {}) {
    RichText rt;
    for (const QString& line : lines) addParagraph(rt, line, {format});
    return rt;
}

// The text of each paragraph, in order: what a test compares when formats do
// not matter.
inline std::vector<QString> paragraphTexts(const RichText& text) {
    std::vector<QString> v;
    for (const RichParagraph& p : text.paragraphs) v.push_back(p.text());
    return v;
}

} // namespace morvi::testing_support
