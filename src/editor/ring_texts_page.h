#pragma once
// The page "Строки" of the main window: the upper ring texts ("Верхние строки",
// paragraph n is the upper text of ring n) and the lower ring texts ("Нижние
// строки"), the ring font controls, which act on the ring editor entered last,
// and the two clear buttons. Every change of a text or of its format is stored
// in the seal state (where the renderer reads it) and arms the redraw.
#include <QWidget>

class QToolButton;

namespace morvi {

struct EditorContext;
class EditorPopupMenu;
class FontControls;
class RichTextEditor;

class RingTextsPage : public QWidget {
    Q_OBJECT
  public:
    explicit RingTextsPage(EditorContext& context, QWidget* parent = nullptr);

    // Start-up: the millimetres per point and the start-up size in the font
    // controls, and the start-up character format in both editors, lower
    // first, so the upper editor ends up active.
    void startUp();

    // Writes the design: both ring texts become those the editors hold
    // (converted to angle quotes, sized by the size boxes), in place of the
    // rows of a read design, which the editors have loaded.
    void takeTextsFromEditors();
    // After a design was read: the font controls act on the ring editor that
    // activeRingEditor names, and Edit12 shows the size in millimetres at the
    // read millimetres per point.
    void showDesign();

    // Editor1Change, Editor2Change: angle quotes when they are on, then the text
    // is stored and the redraw armed.
    void upperChanged();
    void lowerChanged();

    RichTextEditor& upperEditor() { return *upper_; }
    RichTextEditor& lowerEditor() { return *lower_; }
    // The pop-up menu of the three text editors (PopupMenu1).
    EditorPopupMenu& editorMenu() { return *menu_; }

  private:
    void followActiveEditor();          // the font controls act on activeRingEditor
    void entered(uint8_t editor);       // Editor1Enter, Editor2Enter
    void clear(RichTextEditor& editor); // SpeedButton9Click, SpeedButton10Click

    EditorContext& context_;
    EditorPopupMenu* menu_;
    RichTextEditor* upper_;      // Editor1
    RichTextEditor* lower_;      // Editor2
    FontControls* fontControls_; // FontName, FontSize, ... Edit12
    QToolButton* clearUpper_;    // SpeedButton9
    QToolButton* clearLower_;    // SpeedButton10
};

} // namespace morvi
