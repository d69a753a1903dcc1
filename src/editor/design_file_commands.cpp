#include "editor/design_file_commands.h"

#include "editor/centre_page.h"
#include "editor/finishing_page.h"
#include "editor/frame_group.h"
#include "editor/main_window.h"
#include "editor/outline_editor.h"
#include "editor/ring_params_page.h"
#include "editor/ring_texts_page.h"
#include "editor/shape_group.h"
#include "editor/shape_page.h"
#include "editor/sheet_group.h"
#include "model/design_file_name.h"
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "model/temp_files.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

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
    const auto chosen = window_.context().dialogs.openFile(kDesignFileFilter);
    if (!chosen || chosen->path.isEmpty()) return;
    openFrom(designFileName(chosen->path));
}

void DesignFileCommands::newSeal() {
    openFrom(window_.tempFolder().file(kNewSealFile));
}

bool DesignFileCommands::saveTo(const QString& path) {
    EditorContext& context = window_.context();
    const ParameterRecord record =
        recordFromState(context.state, context.renderValues, context.editor);
    QString error;
    if (saveParameterFile(path, record, &error)) return true;
    context.dialogs.error(error);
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
    context.editor.loadingParameters = true;
    applyRecordToState(record, s, context.renderValues, context.editor);

    // The stored texts and ticks go into their controls silently: the model
    // rows just applied are what the design holds.
    forEachControlText(record.texts, [this](const char* name, const QString& text) {
        if (auto* field = window_.findChild<QLineEdit*>(QLatin1String(name))) {
            const QSignalBlocker blocker(field);
            field->setText(text);
        }
    });
    for (int i = 1; i < static_cast<int>(record.checkBox.size()); ++i) {
        const QString name = QStringLiteral("CheckBox%1").arg(i);
        if (auto* box = window_.findChild<QCheckBox*>(name)) {
            const QSignalBlocker blocker(box);
            box->setChecked(record.checkBox[i]);
        }
    }
    ShapeGroup& shape = window_.shapePage().shapeGroup();
    for (const auto& [name, value] :
         {std::pair{"SpinEdit1", s.sealSizeMm}, std::pair{"spinedit2", record.values.spinedit2}}) {
        if (auto* box = shape.findChild<QSpinBox*>(QLatin1String(name))) {
            const QSignalBlocker blocker(box);
            box->setValue(value);
        }
    }

    // Then every page shows the design as its handlers would after a change.
    window_.ringTextsPage().showTexts();
    window_.ringParamsPage().changel();
    window_.centrePage().showText();
    window_.centrePage().showSlot();
    shape.checkinst();
    shape.editor().clearform();
    shape.editor().showform();
    window_.shapePage().frameGroup().showramka();
    window_.finishingPage().showState();
    window_.sheetGroup().showState();

    context.editor.loadingParameters = false;
    context.showr();
}

} // namespace morvi
