#include "output/delivery_commands.h"

#include "output/odt_document.h"
#include "output/picture_export.h"
#include "output/seal_printing.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPrinter>

namespace morvi {

DeliveryCommands::DeliveryCommands(const SealState& state, Dialogs& dialogs)
    : state_(state), dialogs_(dialogs) {}

bool DeliveryCommands::finalSealReady(const QImage* seal) {
    if (seal != nullptr && !seal->isNull()) return true;
    dialogs_.message(kCreateSealFirst);
    return false;
}

void DeliveryCommands::savePicture(const QImage* seal) {
    if (!finalSealReady(seal)) return;
    const auto chosen = dialogs_.saveFile(kPictureExportFilter);
    if (!chosen) return;
    const PictureFormat format = pictureFormatOfFilter(chosen->filterIndex);
    const QString path = pictureExportName(chosen->path, format);
    // The question is about the name written, which may be the chosen one
    // with the extension added.
    if (QFileInfo::exists(path) &&
        !dialogs_.confirm(QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(path)))
        return;
    QString error;
    if (!exportPicture(*seal, path, format, &error)) dialogs_.error(error);
}

void DeliveryCommands::print(const QImage* seal, bool exMethod) {
    if (!finalSealReady(seal)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Morvi"));
    if (!dialogs_.choosePrinter(printer)) return;
    QString error;
    if (!printSeal(printer, *seal, printPlacementOf(state_), exMethod, &error))
        dialogs_.error(error);
}

void DeliveryCommands::insertIntoDocument(const QImage* seal) {
    if (!finalSealReady(seal)) return;
    QString error;
    const QByteArray bytes = buildOdt(*seal, odtLayoutOf(state_), &error);
    if (bytes.isEmpty()) {
        dialogs_.error(error);
        return;
    }
    const QString folder = documentFolder_.isEmpty() ? documentFolder() : documentFolder_;
    const QString path = writeNewDocument(folder, bytes, QDateTime::currentDateTime(), &error);
    if (path.isEmpty()) {
        dialogs_.error(error);
        return;
    }
    lastDocument_ = path;
    if (opener_) {
        if (!opener_(path)) reportNotOpened(path);
        return;
    }
    desktop_.open(path, [this, path] { reportNotOpened(path); });
}

void DeliveryCommands::reportNotOpened(const QString& path) {
    dialogs_.message(QStringLiteral("Не найдена программа, открывающая документы "
                                    "OpenDocument (.odt).\nДокумент с печатью сохранён "
                                    "в файле «%1».")
                         .arg(path));
}

} // namespace morvi
