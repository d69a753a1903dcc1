#include "platform/rich_text_document.h"

#include "platform/rtf_limits.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace morvi {

QTextCharFormat toTextCharFormat(const CharFormat& format) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{format.faceName});
    f.setFontPointSize(format.sizePt);
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    f.setFontStrikeOut(format.strikeOut);
    f.setForeground(QBrush(QColor::fromRgb(toQRgb(format.colour))));
    f.setProperty(kInkColourProperty, format.colour == 0);
    f.setProperty(kCharsetProperty, static_cast<int>(format.charset));
    return f;
}

CharFormat fromTextCharFormat(const QTextCharFormat& format, const CharFormat& fallback) {
    CharFormat c = fallback;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) c.faceName = families.first();
    if (format.hasProperty(kCharsetProperty))
        c.charset = static_cast<uint8_t>(std::clamp(format.intProperty(kCharsetProperty), 0, 255));
    const double pt = format.fontPointSize();
    if (pt > 0 && std::isfinite(pt))
        c.sizePt = static_cast<int32_t>(std::clamp(std::trunc(pt), 1.0, double(kRtfMaxSizePt)));
    if (format.hasProperty(QTextFormat::FontWeight))
        c.bold = format.fontWeight() >= QFont::DemiBold;
    if (format.hasProperty(QTextFormat::FontItalic)) c.italic = format.fontItalic();
    // Every underline style is an underline, as every \ul variant is in RTF.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        c.underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
    else if (format.hasProperty(QTextFormat::FontUnderline))
        c.underline = format.boolProperty(QTextFormat::FontUnderline);
    if (format.hasProperty(QTextFormat::FontStrikeOut)) c.strikeOut = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QBrush brush = format.foreground();
        // Black is the ink colour; a pattern-less brush has no colour of its own.
        c.colour = brush.style() == Qt::NoBrush ? 0 : fromQRgb(brush.color().rgb());
    }
    return c;
}

void insertParagraphChars(QTextCursor& cursor, const RichParagraph& paragraph) {
    // One insertion per run of equally formatted characters.
    QString run;
    const CharFormat* runFormat = nullptr;
    for (const RichChar& c : paragraph.chars) {
        if (!isParagraphChar(c.ch)) continue;
        if (runFormat && !(c.format == *runFormat)) {
            cursor.insertText(run, toTextCharFormat(*runFormat));
            run.clear();
        }
        runFormat = &c.format;
        run.append(QChar(c.ch));
    }
    if (runFormat) cursor.insertText(run, toTextCharFormat(*runFormat));
}

void toTextDocument(const RichText& text, QTextDocument* document) {
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false); // also drops the old steps
    document->clear();
    const QTextCharFormat typing = toTextCharFormat(text.typingFormat);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(typing);
    cursor.setCharFormat(typing);
    bool first = true;
    for (const RichParagraph& p : text.paragraphs) {
        if (!first) cursor.insertBlock(QTextBlockFormat(), typing);
        first = false;
        insertParagraphChars(cursor, p);
    }
    if (!text.paragraphs.empty() && text.paragraphs.back().chars.empty())
        cursor.insertBlock(QTextBlockFormat(), typing);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

RichText fromTextDocument(const QTextDocument& document) {
    CharFormat fallback;
    const QFont font = document.defaultFont();
    fallback.faceName = font.family();
    if (font.pointSize() > 0) fallback.sizePt = std::min(font.pointSize(), kRtfMaxSizePt);

    RichText text;
    QTextCharFormat last;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RichParagraph p;
        last = block.charFormat();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            last = fragment.charFormat();
            const CharFormat format = fromTextCharFormat(last, fallback);
            for (QChar ch : fragment.text())
                if (isParagraphChar(ch.unicode()))
                    p.chars.push_back(RichChar{ch.unicode(), format});
        }
        text.paragraphs.push_back(std::move(p));
    }
    if (!text.paragraphs.empty() && text.paragraphs.back().chars.empty())
        text.paragraphs.pop_back();
    text.typingFormat = fromTextCharFormat(last, fallback);
    return text;
}

} // namespace morvi
