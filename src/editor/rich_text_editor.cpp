/*
 * Moves text between the QTextDocument being edited and the program's RichText, for the design,
 * the clipboard and the font controls. Copying takes the selection through richTextOfRange and
 * writes it as RTF and as plain text; pasting reads one of the two and puts it in with
 * insertRichText. Font controls first call extendEmptySelection and then applyFormat, which writes
 * to the selection or to the typing format. Changes of the document leave as edited(), except
 * while convertAngleQuotes holds the flag converting_, because that conversion runs inside the
 * handler of edited().
 */
#include "editor/rich_text_editor.h"

#include "editor/angle_quotes.h"
#include "editor/editor_popup_menu.h"
#include "platform/rich_text_document.h"
#include "platform/rtf.h"
#include "platform/rtf_limits.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace morvi {

namespace {

// Copying, the paste test and pasting share this name, so that what one editor copies another
// finds as RTF.
const QString kRtfMimeType = QStringLiteral("text/rtf");

// Calls visit(fragment, first, last) for every text fragment that overlaps
// [from, to), with the overlapping positions [first, last).
template <typename Visit>
void forEachFragment(const QTextDocument& document, int from, int to, Visit visit) {
    // An empty range gets no visit: the block may be entered, but no fragment then passes the test
    // first < last.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            // Cuts the fragment to the range: one at position 10 with length 5 is visited as [12,
            // 15) when the range is [12, 20).
            const int first = std::max(from, fragment.position());
            const int last = std::min(to, fragment.position() + fragment.length());
            if (first < last) visit(fragment, first, last);
        }
    }
}

// The position in `block` of its paragraph character number `index`: characters
// a paragraph cannot hold are not counted, as the rich text leaves them out.
int positionOfParagraphChar(const QTextBlock& block, size_t index) {
    // For a block at position 20 whose text is "a", a character that is not counted, and "b",
    // index 1 gives 22, not 21.
    const QString text = block.text();
    size_t seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isParagraphChar(text[i].unicode())) continue;
        if (seen == index) return block.position() + static_cast<int>(i);
        ++seen;
    }
    // An index past the last counted character gives the block's end, in front of its paragraph
    // break.
    return block.position() + static_cast<int>(text.size());
}

} // namespace

RichText richTextOfRange(const QTextDocument& document, int from, int to,
                         const CharFormat& fallback) {
    RichText text;
    // Stays in force when the range holds no characters; otherwise the last character kept sets it
    // below. The paragraph added next makes an empty range give one empty paragraph, not none.
    text.typingFormat = fallback;
    text.paragraphs.emplace_back();
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        // A block's length includes its paragraph break, so the - 1 keeps the range to the block's
        // own text. With "ab" at position 0 and "cd" at 3, the range [1, 4) takes "b" here, then
        // the break at 2, then "c" from the next block.
        forEachFragment(document, std::max(from, block.position()),
                        std::min(to, block.position() + block.length() - 1),
                        [&](const QTextFragment& fragment, int first, int last) {
                            const CharFormat format =
                                fromTextCharFormat(fragment.charFormat(), fallback);
                            const QString chars =
                                fragment.text().mid(first - fragment.position(), last - first);
                            for (QChar ch : chars) {
                                if (!isParagraphChar(ch.unicode())) continue;
                                text.paragraphs.back().chars.push_back({ch.unicode(), format});
                                text.typingFormat = format;
                            }
                        });
        // The last block counts a closing break in its length too, but no paragraph follows it;
        // the test of next() keeps that one from adding an empty paragraph.
        const int breakPosition = block.position() + block.length() - 1;
        if (breakPosition >= from && breakPosition < to && block.next().isValid())
            text.paragraphs.emplace_back();
    }
    return text;
}

void insertRichText(QTextCursor& cursor, const RichText& text) {
    // The edit block joins the removal and the insertions into a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    bool first = true;
    for (const RichParagraph& paragraph : text.paragraphs) {
        // Breaks go between paragraphs: three paragraphs insert two. The first one therefore
        // continues the line the cursor is in, and the text behind the cursor ends up after the
        // last one.
        if (!first) cursor.insertBlock();
        first = false;
        insertParagraphChars(cursor, paragraph);
    }
    cursor.endEditBlock();
}

RichTextEditor::RichTextEditor(QWidget* parent) : QTextEdit(parent) {
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptRichText(true);
    const CharFormat startUp;
    QFont font(startUp.faceName);
    font.setPointSize(startUp.sizePt);
    document()->setDefaultFont(font);
    // Filling the document before the connection below is made keeps construction from raising
    // edited().
    setRichText(RichText{});
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!converting_) emit edited();
    });
}

CharFormat RichTextEditor::fallbackFormat() const {
    CharFormat fallback;
    const QFont font = document()->defaultFont();
    fallback.faceName = font.family();
    // A font sized in pixels reports a point size of -1; the default size of CharFormat then
    // stays.
    if (font.pointSize() > 0) fallback.sizePt = std::min(font.pointSize(), kRtfMaxSizePt);
    return fallback;
}

RichText RichTextEditor::richText() const {
    RichText text = fromTextDocument(*document());
    const QTextCursor cursor = textCursor();
    // The caret's format replaces the typing format just when the caret stands at the end with
    // nothing selected, since elsewhere it does not describe text added at the end.
    if (!cursor.hasSelection() && cursor.atEnd())
        text.typingFormat = fromTextCharFormat(currentCharFormat(), fallbackFormat());
    return text;
}

void RichTextEditor::setRichText(const RichText& text) {
    toTextDocument(text, document());
    // A fresh cursor stands at position 0, so the caret goes to the start and an old selection is
    // dropped.
    setTextCursor(QTextCursor(document()));
}

CharFormat RichTextEditor::selectionFormat() const {
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        std::optional<CharFormat> first;
        forEachFragment(*document(), cursor.selectionStart(), cursor.selectionEnd(),
                        [&](const QTextFragment& fragment, int, int) {
                            // The visit cannot be stopped early, so later fragments are passed
                            // over once the first format is held.
                            if (!first)
                                first = fromTextCharFormat(fragment.charFormat(), fallbackFormat());
                        });
        // A selection of nothing but a paragraph break has no fragment and falls through to the
        // typing format.
        if (first) return *first;
    }
    return fromTextCharFormat(currentCharFormat(), fallbackFormat());
}

bool RichTextEditor::extendEmptySelection() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) return true;
    // At the end of a paragraph the next character is the break; moving on would select it and
    // join the control's target to the following line.
    if (cursor.atBlockEnd()) return false;
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

void RichTextEditor::applyFormat(const QTextCharFormat& modifier) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // This changes the document, so edited() comes through textChanged; the return avoids
        // raising it again below.
        cursor.mergeCharFormat(modifier);
        return;
    }
    mergeCurrentCharFormat(modifier);
    // An empty paragraph keeps the format in the document itself.
    if (cursor.block().length() == 1) cursor.mergeBlockCharFormat(modifier);
    // The document reports no change of the typing format; the text that the
    // design keeps includes it.
    emit edited();
}

void RichTextEditor::applyStartUpFont() {
    const CharFormat startUp;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{startUp.faceName});
    format.setFontPointSize(startUp.sizePt);
    // The result is not needed, as applyFormat looks at the selection itself. The format sets just
    // family and size, so that merging it leaves styles and colour alone.
    extendEmptySelection();
    applyFormat(format);
}

int RichTextEditor::convertAngleQuotes() {
    const std::vector<QuoteReplacement> replacements =
        angleQuoteReplacements(fromTextDocument(*document()));
    if (replacements.empty()) return 0;
    // Must be set before the first change and stay set past endEditBlock, where the document
    // signals the change; otherwise edited() would start the handler again from within itself.
    converting_ = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    int caret = 0;
    for (const QuoteReplacement& r : replacements) {
        const QTextBlock block = document()->findBlockByNumber(static_cast<int>(r.paragraph));
        // Positions counted before the loop stay valid during it, because one character replaces
        // one character.
        const int position = positionOfParagraphChar(block, r.index);
        cursor.setPosition(position);
        // charFormat reads the character before the cursor's position, so the anchor goes in front
        // of the quote and the position behind it. A quote at 13 is selected as [13, 14), and the
        // caret is later put at 14.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat(); // the quote's own
        cursor.insertText(QString(QChar(r.replacement)), format);
        caret = position + 1;
    }
    cursor.endEditBlock();
    QTextCursor after(document());
    after.setPosition(caret);
    setTextCursor(after);
    converting_ = false;
    return static_cast<int>(replacements.size());
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent* event) {
    if (popupMenu_ == nullptr) {
        // An ignored event goes on to the parent widget.
        event->ignore();
        return;
    }
    popupMenu_->showFor(this, event->globalPos());
    event->accept();
}

void RichTextEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit entered();
}

void RichTextEditor::keyPressEvent(QKeyEvent* event) {
    // A line break within a paragraph has no place here: every line is a paragraph.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() != Qt::NoModifier) {
        // QTextEdit would turn Shift+Enter into a line separator inside the paragraph. The
        // keypad's Enter carries a modifier of its own and so comes this way too.
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, QStringLiteral("\r"));
        QTextEdit::keyPressEvent(&plain);
        // Qt looks at the original event to decide whether the parent gets the key, so the answer
        // is copied back.
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
}

RichText RichTextEditor::selectedRichText() const {
    const QTextCursor cursor = textCursor();
    return richTextOfRange(*document(), cursor.selectionStart(), cursor.selectionEnd(),
                           fallbackFormat());
}

QMimeData* RichTextEditor::createMimeDataFromSelection() const {
    const RichText selected = selectedRichText();
    auto* data = new QMimeData;
    // Both forms come from the same RichText, so characters it leaves out are missing from both.
    // The caller takes over the returned object.
    data->setData(kRtfMimeType, writeRtf(selected));
    QStringList lines;
    for (const RichParagraph& p : selected.paragraphs) lines << p.text();
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(kRtfMimeType) || source->hasText();
}

void RichTextEditor::insertFromMimeData(const QMimeData* source) {
    std::optional<RichText> text;
    if (source->hasFormat(kRtfMimeType)) {
        QString error;
        text = readRtf(source->data(kRtfMimeType), &error);
    }
    // Reached with text still empty when there is no RTF or it could not be read.
    if (!text && source->hasText()) {
        // Plain text takes the typing format, one paragraph a line.
        const CharFormat format = fromTextCharFormat(currentCharFormat(), fallbackFormat());
        // The pattern tries "\r\n" before "\r", so that "a\r\nb" gives two paragraphs and not
        // three with an empty one between.
        text.emplace();
        const QStringList lines =
            source->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n|\u2029")));
        for (const QString& line : lines) {
            RichParagraph p;
            for (QChar ch : line)
                if (isParagraphChar(ch.unicode())) p.chars.push_back({ch.unicode(), format});
            text->paragraphs.push_back(std::move(p));
        }
    }
    if (!text) return;
    QTextCursor cursor = textCursor();
    insertRichText(cursor, *text);
    // The insertion moved a copy of the cursor; handing it back puts the caret behind the pasted
    // text.
    setTextCursor(cursor);
}

} // namespace morvi
