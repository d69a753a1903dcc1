#pragma once
// Every message box and standard dialog of the program goes through this
// interface. The windows are given one: the program uses QtDialogs, tests a
// recording implementation that answers queued choices, so no test ever
// blocks on a modal dialog.
#include "platform/colour.h"
#include "platform/rich_text.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace morvi {

// The program's own messages, shown through Dialogs::message.
inline const QString kCreateSealFirst = QStringLiteral("Создайте печать!");
inline const QString kSetOutlineFirst = QStringLiteral("Установите форму!");

// A file chosen in an open or save dialog, with the filter that was selected
// (0-based, in the order of the filter text).
struct ChosenFile {
    QString path;
    int filterIndex = 0;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The program's own messages (kCreateSealFirst, kSetOutlineFirst).
    virtual void message(const QString& text) = 0;
    // An error reported as the application's standard error box: file and I/O
    // errors, and the conversion error of a field whose text is not a number.
    virtual void error(const QString& text) = 0;
    // A yes/no question, such as whether to replace an existing file.
    virtual bool confirm(const QString& text) = 0;

    // Filters use the "Описание (*.ext)|*.ext|..." form of the design.
    // openFile returns an existing file only.
    virtual std::optional<ChosenFile> openFile(const QString& filter) = 0;
    // An open dialog that returns the name as typed, whether or not a file has
    // it: the caller completes the name (a design's ".m80") and checks it.
    virtual std::optional<ChosenFile> openFileAsTyped(const QString& filter) = 0;
    virtual std::optional<ChosenFile> saveFile(const QString& filter) = 0;
    // The one colour dialog that the frame, underline, centre-picture and ink
    // colour buttons share. No button presets it: it opens on the colour last
    // chosen in it by any of them (black before the first choice), and a
    // cancelled dialog leaves that colour as it was.
    virtual std::optional<TColor> chooseColour() = 0;
    // The extended font dialog: face, size, bold, italic, underline, strike-out,
    // colour and charset of text, starting from `initial`.
    virtual std::optional<CharFormat> chooseFont(const CharFormat& initial) = 0;
    // The print dialog for printer; false when the user cancels it.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

// Turns "Описание (*.ext)|*.ext|..." into the descriptions Qt's file dialogs
// take ("Описание (*.ext)" per entry).
QStringList qtFilters(const QString& filter);

} // namespace morvi
