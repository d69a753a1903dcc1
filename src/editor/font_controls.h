#pragma once
// The font controls of one side: the ring texts (page "Строки", acting on the
// ring editor entered last) or the centre text (page "Центр", acting on the
// centre editor). They show the attributes of the editor's selection and write
// the one attribute a control changes onto it.
#include "model/control_bindings.h"
#include "platform/rich_text.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTextCharFormat;
class QToolButton;

namespace morvi {

struct EditorContext;
class RichTextEditor;
class UpDown;

// One side's controls: their rows in the table of control bindings (which name
// them and say how the millimetres per point are handled), and the names of the
// two that no row holds.
struct FontControlNames {
    ControlId faceList;
    ControlId sizeBox;
    ControlId sizeUpDown;
    ControlId bold;
    ControlId italic;
    const char* fontDialog;
    const char* charsetList;
    ControlId mmPerPointField;
    ControlId mmPerPointStepper;
    ControlId sizeInMm;
};

extern const FontControlNames kRingFontControlNames;
extern const FontControlNames kCentreFontControlNames;

class FontControls : public QWidget {
    Q_OBJECT
  public:
    // The editor state's syncingControls is set while the controls are filled
    // from a selection; the millimetres per point live in the design. The face
    // list is filled from the installed fonts.
    FontControls(const FontControlNames& names, EditorContext& context, QWidget* parent = nullptr);

    // The start-up texts: the millimetres per point as stored, and size 15 (which
    // the size box applies to the editor's selection).
    void startUp();

    // The editor the controls act on (may be null: then they write nothing).
    void setEditor(RichTextEditor* editor);
    RichTextEditor* editor() const { return editor_; }

    // Editor1SelectionChange, editorcSelectionChange: fills the controls from
    // the editor's selection; their handlers write nothing meanwhile.
    void showSelection();

    QComboBox* faceList() const { return faceList_; }
    QLineEdit* sizeBox() const { return sizeBox_; }
    QToolButton* boldButton() const { return bold_; }
    QToolButton* italicButton() const { return italic_; }
    QToolButton* fontDialogButton() const { return fontDialog_; }
    QComboBox* charsetList() const { return charsetList_; }
    UpDown* sizeUpDown() const { return sizeUpDown_; }
    QLineEdit* mmPerPointField() const { return factorField_; }
    UpDown* mmPerPointStepper() const { return factorStepper_; }
    QLineEdit* sizeInMm() const { return sizeInMm_; }

    // The size display: the size box's whole number times the millimetres per
    // point (nothing when the size box holds no whole number).
    void showSizeInMm();

  signals:
    // The millimetres per point were stored: the seal's look changed.
    void mmPerPointChanged();

  private:
    void faceChosen(const QString& text); // FontNameChange, fontnamecChange
    void sizeTyped(const QString& text);  // FontSizeChange, FontsizecChange
    void boldClicked(bool down);          // BoldButtonClick, SpeedButton11Click
    void italicClicked(bool down);        // ItalicButtonClick, SpeedButton12Click
    void charsetChosen(int item);         // ComboBox3Change, ComboBox4Change
    void fontDialogClicked();             // SpeedButton1Click, SpeedButton13Click
    // Writes `modifier` onto the selection, an empty one first extended to the
    // character after the caret, then shows the result.
    void apply(const QTextCharFormat& modifier);

    const FontControlNames& names_;
    EditorContext& context_;
    RichTextEditor* editor_ = nullptr;
    QComboBox* faceList_;
    QLineEdit* sizeBox_;
    QToolButton* bold_;
    QToolButton* italic_;
    QToolButton* fontDialog_;
    QComboBox* charsetList_;
    UpDown* sizeUpDown_;
    QLineEdit* factorField_;
    UpDown* factorStepper_;
    QLineEdit* sizeInMm_;
};

} // namespace morvi
