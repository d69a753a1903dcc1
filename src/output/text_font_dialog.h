#pragma once
// The extended font dialog of the text editors: Qt's font chooser (face, style,
// size, underline, strike-out) with the colour and the charset of the text,
// which a QFont does not hold.
#include "platform/rich_text.h"

#include <QDialog>

class QComboBox;
class QFontDialog;
class QPushButton;

namespace morvi {

class TextFontDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TextFontDialog(const CharFormat& initial, QWidget* parent = nullptr);

    // The format chosen so far.
    CharFormat format() const;

  private:
    void showColour();

    CharFormat initial_;
    TColor colour_;
    QFontDialog* fonts_;
    QPushButton* colourButton_;
    QComboBox* charsets_;
};

} // namespace morvi
