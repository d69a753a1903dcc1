#include "output/delivery_commands.h"

#include "output/odt_document.h"
#include "output/picture_export.h"
#include "output/seal_printing.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QUrl>

namespace morvi {

namespace {

// The desktop's handler for the document. xdg-open reports success as soon as
// it starts, whether or not an application takes the file, so first ask
// whether one is registered for OpenDocument text.
bool openWithDesktop(const QString& path) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("application/vnd.oasis.opendocument.text")});
    if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit &&
        query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

DeliveryCommands::DeliveryCommands(const SealState& state, Dialogs& dialogs)
    : state_(state), dialogs_(dialogs) {}

bool DeliveryCommands::checkm(const QImage* seal) {
    if (seal != nullptr && !seal->isNull()) return true;
    dialogs_.message(kCreateSealFirst);
    return false;
}

void DeliveryCommands::savePicture(const QImage* seal) {
    if (!checkm(seal)) return;
    const auto chosen = dialogs_.saveFile(kPictureExportFilter);
    if (!chosen) return;
    // Only the name as chosen is asked about; the extension comes afterwards.
    if (QFileInfo::exists(chosen->path) &&
        !dialogs_.confirm(
            QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(chosen->path)))
        return;
    const PictureFormat format = pictureFormatOfFilter(chosen->filterIndex);
    const QString path = pictureExportName(chosen->path, format);
    QString error;
    if (!exportPicture(*seal, path, format, &error)) dialogs_.error(error);
}

void DeliveryCommands::print(const QImage* seal, bool exMethod) {
    if (!checkm(seal)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Morvi"));
    if (!dialogs_.choosePrinter(printer)) return;
    QString error;
    if (!printSeal(printer, *seal, printPlacementOf(state_), exMethod, &error))
        dialogs_.error(error);
}

void DeliveryCommands::insertIntoDocument(const QImage* seal) {
    if (!checkm(seal)) return;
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
    const bool opened =
        opener_ ? opener_(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        dialogs_.message(QStringLiteral("Не найдена программа, открывающая документы "
                                        "OpenDocument (.odt).\nДокумент с печатью сохранён "
                                        "в файле «%1».")
                             .arg(path));
}

} // namespace morvi
