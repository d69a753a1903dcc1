#pragma once
// One of the three text editors (upper ring texts, lower ring texts, centre
// lines): a QTextEdit without word wrap, so each paragraph is one line, with both
// scroll bars. What it holds is our rich text (platform/rich_text.h), character by
// character with face, size, styles, colour and charset; the windows copy it into
// the seal state, from which the renderer reads it.
#include "platform/rich_text.h"

#include <QTextCharFormat>
#include <QTextEdit>

namespace morvi {

class EditorPopupMenu;

class RichTextEditor : public QTextEdit {
    Q_OBJECT
  public:
    explicit RichTextEditor(QWidget* parent = nullptr);

    // The content. Its typing format is the format the next character typed at the
    // end of the text takes.
    RichText richText() const;
    // Replaces the content, leaving no undo steps; the change is reported by edited().
    void setRichText(const RichText& text);

    // The attributes of the selection as the font controls show them: those of its
    // first character, also when the selection mixes formats. With nothing
    // selected, the format the next typed character takes.
    CharFormat selectionFormat() const;

    // Makes the selection a font control writes to: an empty selection is extended
    // to the one character after the caret, which becomes selected. Where no
    // character follows in the caret's paragraph nothing is selected and the
    // control writes the typing format. Returns whether a character is selected.
    bool extendEmptySelection();
    // Writes the properties that `modifier` sets onto every selected character, or
    // onto the typing format when nothing is selected (also kept by an empty
    // paragraph, so that it lasts while the caret stays). Either is reported by
    // edited().
    void applyFormat(const QTextCharFormat& modifier);
    // The start-up font, the face and size of a default CharFormat, applied as a
    // font control applies it: to the character after the caret or the typing
    // format.
    void applyStartUpFont();

    // Turns the straight double quotes of the whole text into angle quotes (see
    // editor/angle_quotes.h), each keeping its format, and leaves the caret after
    // the last one converted. Raises no edited(): it runs inside the change handler
    // that asked for it. Returns how many quotes were converted.
    int convertAngleQuotes();

    // The pop-up menu shown on a right click (shared by the three editors).
    void setPopupMenu(EditorPopupMenu* menu) { popupMenu_ = menu; }

  signals:
    // The text or a character format changed, by typing, pasting, a font control or
    // the program.
    void edited();
    // The editor received the focus.
    void entered();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The clipboard carries our rich text as RTF, so charsets survive a copy, and
    // as plain text for other programs.
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    CharFormat fallbackFormat() const;
    RichText selectedRichText() const;

    EditorPopupMenu* popupMenu_ = nullptr;
    bool converting_ = false;
};

// The selection [from, to) of `document` as rich text: the selected characters in
// paragraphs split at the selected paragraph breaks ("a" + break gives "a" and an
// empty paragraph). Attributes a character lacks come from `fallback`.
RichText richTextOfRange(const QTextDocument& document, int from, int to,
                         const CharFormat& fallback);

// Inserts `text` at `cursor` (replacing its selection): its paragraphs joined by
// paragraph breaks, each character in its own format.
void insertRichText(QTextCursor& cursor, const RichText& text);

} // namespace morvi
