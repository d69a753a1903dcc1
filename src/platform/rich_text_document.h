#pragma once
// Rich text in a QTextDocument, so that the editors' QTextEdit can show and edit
// it: one block per paragraph, each character's format as a QTextCharFormat.
//
// Paragraphs and blocks: a document always has at least one block, and a text that
// ends in a paragraph break shows the empty line after it as its last block. So an
// empty last block is no paragraph: the empty document is the text with no
// paragraphs, and a text whose last paragraph is empty gets one more, empty, block.
// Blocks hold only characters a paragraph can hold (isParagraphChar).
#include "platform/rich_text.h"

#include <QTextCharFormat>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;

namespace morvi {

// Character-format properties that our rich text has and Qt's lacks.
enum RichTextProperty : int {
    kCharsetProperty = QTextFormat::UserProperty + 1,   // int: Windows charset number
    kInkColourProperty = QTextFormat::UserProperty + 2, // bool: colour 0, shown black
};

// Every attribute is set, so that merging the result onto a selection replaces all
// of them; colour 0 is shown black and marked with kInkColourProperty, any other
// colour clears the mark.
QTextCharFormat toTextCharFormat(const CharFormat& format);

// What `format` does not set comes from `fallback`. The size becomes whole points
// by dropping the fraction, within 1 to 1638; a weight from DemiBold up is bold;
// any underline style is underline;
// black, like no colour at all, is colour 0 (the ink colour).
CharFormat fromTextCharFormat(const QTextCharFormat& format, const CharFormat& fallback = {});

// Replaces the content of *document with `text`, leaving no undo steps behind.
// Empty paragraphs, and the one block of an empty text, take the typing format.
void toTextDocument(const RichText& text, QTextDocument* document);

// Inserts the characters of one paragraph at the cursor, in their formats.
void insertParagraphChars(QTextCursor& cursor, const RichParagraph& paragraph);

// The text of *document. Attributes a character's format lacks come from the
// document's default font (face and size; charset 1, colour 0). The typing format
// is the format at the document's end: that of its last character, or the block
// format of its last block when that block is empty.
RichText fromTextDocument(const QTextDocument& document);

} // namespace morvi
