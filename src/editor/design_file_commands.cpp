#include "editor/design_file_commands.h"

#include "editor/centre_page.h"
#include "editor/finishing_page.h"
#include "editor/font_controls.h"
#include "editor/frame_group.h"
#include "editor/main_window.h"
#include "editor/outline_editor.h"
#include "editor/rich_text_editor.h"
#include "editor/ring_params_page.h"
#include "editor/ring_texts_page.h"
#include "editor/shape_group.h"
#include "editor/shape_page.h"
#include "editor/sheet_group.h"
#include "editor/stored_controls_read.h"
#include "editor/stored_controls_shown.h"
#include "model/design_file_name.h"
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "model/temp_files.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

namespace morvi {

DesignFileCommands::DesignFileCommands(MainWindow& window) : QObject(&window), window_(window) {
    connect(&window, &MainWindow::saveRequested, this, &DesignFileCommands::save);
    connect(&window, &MainWindow::openRequested, this, &DesignFileCommands::open);
    connect(&window, &MainWindow::newSealRequested, this, &DesignFileCommands::newSeal);
}

void DesignFileCommands::save() {
    EditorContext& context = window_.context();
    const auto chosen = context.dialogs.saveFile(kDesignFileFilter);
    if (!chosen || chosen->path.isEmpty()) return;
    const QString path = designFileName(chosen->path);
    // The dialog's own question covers the name as entered; the name with the
    // extension added may be another, existing file.
    if (QFileInfo::exists(path) &&
        !context.dialogs.confirm(QStringLiteral("Файл %1 уже существует. Заменить его?")
                                     .arg(QFileInfo(path).fileName())))
        return;
    saveTo(path);
}

void DesignFileCommands::open() {
    // The dialog returns the name as typed: "seal" opens "seal.m80".
    const auto chosen = window_.context().dialogs.openFileAsTyped(kDesignFileFilter);
    if (!chosen || chosen->path.isEmpty()) return;
    const QString path = designFileName(chosen->path);
    if (!QFileInfo(path).isFile()) {
        window_.context().dialogs.error(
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
        window_.context().dialogs.error(error);
        return;
    }
    showRecord(*record);
}

void DesignFileCommands::keepNewSeal() {
    const ParameterRecord record = currentRecord();
    newSeal_ = writeParameterFile(record);
    const TempFolder& folder = window_.tempFolder();
    if (!folder.available()) return;
    QString error;
    if (!saveParameterFile(folder.file(kNewSealFile), record, &error))
        window_.context().dialogs.error(error);
}

ParameterRecord DesignFileCommands::currentRecord() const {
    EditorContext& context = window_.context();
    ParameterRecord record = recordFromState(context.state, context.renderValues, context.editor);
    readStoredControls(window_, record);
    return record;
}

bool DesignFileCommands::saveTo(const QString& path) {
    QString error;
    if (saveParameterFile(path, currentRecord(), &error)) return true;
    window_.context().dialogs.error(error);
    return false;
}

bool DesignFileCommands::openFrom(const QString& path) {
    EditorContext& context = window_.context();
    QString error;
    const std::optional<ParameterRecord> record = loadParameterFile(path, &error);
    if (!record) {
        context.dialogs.error(error);
        return false;
    }
    showRecord(*record);
    return true;
}

void DesignFileCommands::showRecord(const ParameterRecord& record) {
    EditorContext& context = window_.context();
    SealState& s = context.state;
    // While the stored controls are shown their handlers see no outline, so
    // none is built or changed; the viewer's zoom comes back with the buttons.
    context.editor.loadingParameters = true;
    s.shapeKind = kShapeNone;
    if (auto* zoom = window_.findChild<QAbstractButton*>(QStringLiteral("SpeedButton17"))) {
        const QSignalBlocker quiet(zoom);
        zoom->setChecked(false);
    }
    window_.shapePage().shapeGroup().openSideNumberRange();
    showStoredControls(window_, record);

    // The model rows overwrite whatever those handlers stored. The texts are
    // the editors' own: converted to angle quotes, sized by the size boxes.
    applyRecordToState(record, s, context.renderValues, context.editor);
    context.editor.syncingControls = false; // only ever set while the font controls fill
    RingTextsPage& texts = window_.ringTextsPage();
    s.controls.upperText = texts.upperEditor().richText();
    s.controls.lowerText = texts.lowerEditor().richText();
    s.controls.centreText = window_.centrePage().editor().richText();
    refreshAfterRead(record);
}

void DesignFileCommands::refreshAfterRead(const ParameterRecord& record) {
    EditorContext& context = window_.context();
    const SealState& s = context.state;
    window_.ringParamsPage().changel();
    window_.centrePage().showSlot();
    window_.shapePage().frameGroup().showramka();
    ShapeGroup& shape = window_.shapePage().shapeGroup();
    shape.editor().clearform();
    shape.editor().showform();
    shape.checkinst(); // keeps the read polyline fields and corner count
    window_.ringTextsPage().followActiveEditor();
    window_.ringTextsPage().fontControls().showSizeInMm(); // Edit12
    if (s.shapeKind != kShapePolyline) shape.enableRadiusFields(true);
    window_.sheetGroup().showSheet();
    // The refresh showed the design's values; a field whose stored text gives
    // the same value shows that text again, so that saving gives the same file.
    keepStoredTexts(window_, record, s);
    context.editor.loadingParameters = false;
    context.showr();
}

} // namespace morvi
