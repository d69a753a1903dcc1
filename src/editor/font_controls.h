#pragma once
// The font controls of one side: the ring texts (page "Строки", acting on the
// ring editor entered last) or the centre text (page "Центр", acting on the
// centre editor). They show the attributes of the editor's selection and write
// the one attribute a control changes onto it.
#include "platform/rich_text.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTextCharFormat;
class QToolButton;

namespace morvi {

class Dialogs;
class RichTextEditor;
struct SealState;

// The Qt objectNames of one side's controls.
struct FontControlNames {
    const char* faceList;
    const char* sizeBox;
    const char* bold;
    const char* italic;
    const char* fontDialog;
    const char* charsetList;
};

inline constexpr FontControlNames kRingFontControlNames{
    "FontName", "FontSize", "BoldButton", "ItalicButton", "SpeedButton1", "ComboBox3"};
inline constexpr FontControlNames kCentreFontControlNames{
    "fontnamec", "Fontsizec", "SpeedButton11", "SpeedButton12", "SpeedButton13", "ComboBox4"};

class FontControls : public QWidget {
    Q_OBJECT
  public:
    // state: its syncingControls is set while the controls are filled from a
    // selection. The face list is filled from the installed fonts.
    FontControls(const FontControlNames& names, SealState& state, Dialogs& dialogs,
                 QWidget* parent = nullptr);

    // The editor the controls act on (may be null: then they write nothing).
    void setEditor(RichTextEditor* editor);
    RichTextEditor* editor() const { return editor_; }

    // Fills the controls from the editor's selection; their handlers write
    // nothing meanwhile.
    void showSelection();

    QComboBox* faceList() const { return faceList_; }
    QLineEdit* sizeBox() const { return sizeBox_; }
    QToolButton* boldButton() const { return bold_; }
    QToolButton* italicButton() const { return italic_; }
    QToolButton* fontDialogButton() const { return fontDialog_; }
    QComboBox* charsetList() const { return charsetList_; }

  signals:
    // A whole-number size was applied from the size box (the size display follows it).
    void sizeApplied(int32_t sizePt);

  private:
    void faceChosen(const QString& text);
    void sizeTyped(const QString& text);
    void boldClicked(bool down);
    void italicClicked(bool down);
    void charsetChosen(int item);
    void fontDialogClicked();
    // Writes `modifier` onto the selection, an empty one first extended to the
    // character after the caret, then shows the result.
    void apply(const QTextCharFormat& modifier);

    SealState& state_;
    Dialogs& dialogs_;
    RichTextEditor* editor_ = nullptr;
    QComboBox* faceList_;
    QLineEdit* sizeBox_;
    QToolButton* bold_;
    QToolButton* italic_;
    QToolButton* fontDialog_;
    QComboBox* charsetList_;
};

} // namespace morvi
