#include "editor/design_file_commands.h"

#include "editor/editor_context.h"
#include "editor/stored_controls_read.h"
#include "editor/stored_controls_shown.h"
#include "model/design_events.h"
#include "model/design_file_name.h"
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "model/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <cerrno>
#include <sys/stat.h>

namespace morvi {

DesignFileCommands::DesignFileCommands(EditorContext& context, QWidget& controls,
                                       DesignEvents& events, QObject* parent)
    : QObject(parent), context_(context), controls_(controls), events_(events) {}

void DesignFileCommands::save() {
    const auto chosen = context_.dialogs.saveFile(kDesignFileFilter);
    if (!chosen || chosen->path.isEmpty()) return;
    const QString path = designFileName(chosen->path);
    // The dialog's own question covers the name as entered; the name with the
    // extension added may be another, existing file.
    if (QFileInfo::exists(path) &&
        !context_.dialogs.confirm(QStringLiteral("Файл %1 уже существует. Заменить его?")
                                      .arg(QFileInfo(path).fileName())))
        return;
    saveTo(path);
}

void DesignFileCommands::open() {
    // The dialog returns the name as typed: "seal" opens "seal.m80".
    const auto chosen = context_.dialogs.openFileAsTyped(kDesignFileFilter);
    if (!chosen || chosen->path.isEmpty()) return;
    const QString path = designFileName(chosen->path);
    // Only a name that leads nowhere is "not found"; a folder, a pipe or a file
    // that may not be read is refused by the reading, which names the reason.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 &&
        (errno == ENOENT || errno == ENOTDIR)) {
        context_.dialogs.error(
            QStringLiteral("Файл «%1» не найден.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    openFrom(path);
}

void DesignFileCommands::newSeal() {
    // From memory, so that a temporary folder that is gone, full or was never
    // made cannot take the start-up design away.
    QString error;
    const std::optional<ParameterRecord> record = readParameterFile(newSeal_, kNewSealFile, &error);
    if (!record) {
        context_.dialogs.error(error);
        return;
    }
    showRecord(*record);
}

void DesignFileCommands::keepNewSeal() {
    const ParameterRecord record = currentRecord();
    newSeal_ = writeParameterFile(record);
    const TempFolder& folder = context_.tempFolder;
    if (!folder.available()) return;
    QString error;
    if (!saveParameterFile(folder.file(kNewSealFile), record, &error))
        context_.dialogs.error(error);
}

ParameterRecord DesignFileCommands::currentRecord() const {
    ParameterRecord record =
        recordFromState(context_.state, context_.renderValues, context_.editor);
    readStoredControls(controls_, record);
    return record;
}

bool DesignFileCommands::saveTo(const QString& path) {
    QString error;
    if (saveParameterFile(path, currentRecord(), &error)) return true;
    context_.dialogs.error(error);
    return false;
}

bool DesignFileCommands::openFrom(const QString& path) {
    QString error;
    const std::optional<ParameterRecord> record = loadParameterFile(path, &error);
    if (!record) {
        context_.dialogs.error(error);
        return false;
    }
    showRecord(*record);
    return true;
}

void DesignFileCommands::showRecord(const ParameterRecord& record) {
    SealState& s = context_.state;
    // While the stored controls are shown their handlers see no outline, so
    // none is built or changed.
    context_.editor.loadingParameters = true;
    s.shapeKind = kShapeNone;
    emit events_.aboutToBeReplaced();
    showStoredControls(controls_, record);

    // The model rows overwrite whatever those handlers stored; then the pages
    // show the design, still while loading, so that the outline page keeps the
    // read polyline fields and corner count.
    applyRecordToState(record, s, context_.renderValues, context_.editor);
    // The file stores this flag as well, but it is true only while the font
    // controls fill: a file that holds it set would leave them deaf to the user.
    context_.editor.syncingControls = false;
    emit events_.replaced();
    // The refresh showed the design's values; a field whose stored text gives
    // the same value shows that text again, so that saving gives the same file.
    keepStoredTexts(controls_, record, s);
    context_.editor.loadingParameters = false;
    context_.showr();
}

} // namespace morvi
