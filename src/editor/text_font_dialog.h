#pragma once
// The extended font dialog of the text editors: Qt's font chooser (face, style,
// size, underline, strike-out) with the colour and the charset of the text,
// which a QFont does not hold.
//
// The chooser lists the faces installed, by their own names; a text may name a
// face that is not installed ("Arial") or name it without its foundry
// ("Nimbus Sans" for "Nimbus Sans [urw]"). The dialog therefore opens on the
// face and style the text is drawn in, and its result keeps the text's own
// value of every attribute the user left as the dialog opened.
#include "platform/rich_text.h"

#include <QDialog>
#include <QFont>
#include <optional>

class QComboBox;
class QFontDialog;
class QPushButton;

namespace morvi {

class TextFontDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TextFontDialog(const CharFormat& initial, QWidget* parent = nullptr);

    // The text's format with what was changed in the dialog so far.
    CharFormat format() const;
    // When the dialog has ended: format() if it was accepted, nothing if not.
    std::optional<CharFormat> chosenFormat() const;

    // Qt's chooser inside the dialog.
    QFontDialog* fontChooser() const { return fonts_; }
    QComboBox* charsetList() const { return charsets_; }

  private:
    void showColour();
    void keepStyleOnNewFace(const QFont& font);

    CharFormat initial_;
    QFont opened_; // the chooser's font as it opened
    int openedCharsetItem_ = 0;
    TColor colour_;
    QFontDialog* fonts_;
    QPushButton* colourButton_;
    QComboBox* charsets_;
    // What the chooser showed last, so that choosing another face keeps the
    // weight and slant (Qt's chooser may land on another style of the new face).
    QString shownFamily_;
    bool shownBold_ = false;
    bool shownItalic_ = false;
    bool restyling_ = false;
};

} // namespace morvi
