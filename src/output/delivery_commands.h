#pragma once
// The commands that deliver the final seal: save it as a picture, print it and
// put it into a new word-processor document. Each refuses with
// "Создайте печать!" while no final seal exists; every question and message
// goes through Dialogs.
#include "model/seal_state.h"
#include "output/desktop_opener.h"
#include "output/dialogs.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

namespace morvi {

class DeliveryCommands {
  public:
    // Opens a document in an application at once; false when none took it.
    using DocumentOpener = std::function<bool(const QString& path)>;

    // state: read for the sheet, the place and the seal's size; both must
    // outlive the commands.
    DeliveryCommands(const SealState& state, Dialogs& dialogs);

    // In each command seal is the final seal bitmap, or null while none has
    // been created.

    // "Сохранить рисунок печати": 16-bit BMP or JPEG, by the chosen filter.
    void savePicture(const QImage* seal);
    // "Распечатать": the print dialog, then the seal at its true size on the
    // chosen printer. exMethod: the "EX-метод" check box.
    void print(const QImage* seal, bool exMethod);
    // "Вставить в Word": a new OpenDocument text file with the seal on a page
    // of the sheet's size, opened in the desktop's word processor. When none
    // takes it, a message says where the document is; with the desktop's
    // opener that message may come later, from the event loop.
    void insertIntoDocument(const QImage* seal);

    // Where the documents go (default: documentFolder()) and how they are
    // opened (default: the desktop's handler for the file, watched from the
    // event loop by desktopOpener()).
    void setDocumentFolder(const QString& folder) { documentFolder_ = folder; }
    void setDocumentOpener(DocumentOpener opener) { opener_ = std::move(opener); }

    // The path of the last document written, for the caller's information.
    const QString& lastDocument() const { return lastDocument_; }
    // The desktop's openers of the documents: they end with the commands.
    DesktopOpener& desktopOpener() { return desktop_; }

  private:
    // checkm: true when a final seal exists; otherwise says "Создайте печать!".
    bool finalSealReady(const QImage* seal);
    void reportNotOpened(const QString& path);

    const SealState& state_;
    Dialogs& dialogs_;
    QString documentFolder_;
    DocumentOpener opener_;
    QString lastDocument_;
    DesktopOpener desktop_;
};

} // namespace morvi
