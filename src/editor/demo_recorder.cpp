#include "editor/demo_recorder.h"

#include "platform/cp1251.h"
#include "platform/demo_file.h"

namespace morvi {

bool DemoRecorder::start(const QString& path, QString* error) {
    file_.setFileName(path);
    // Unbuffered: a record is in the file as soon as it is written, so a
    // recording cut short by the end of the program keeps all it recorded.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error =
                QStringLiteral("Не удалось создать файл «%1»: %2.").arg(path, file_.errorString());
        return false;
    }
    demoRecording_ = true;
    return true;
}

DemoStep DemoRecorder::tick(QString* error) {
    if (!demoRecording_) return DemoStep::Over;
    demoPrevCursor_ = demoCursor_;
    demoCursor_ = input_.cursorPosition();
    if (demoCursor_ != demoPrevCursor_ && !write(demoCursorRecord(demoCursor_), error))
        return DemoStep::Failed;

    switch (input_.heldKey()) {
    case kScanEsc:
        // The demonstrator clicks with Esc: the click is carried out and recorded.
        input_.clickLeft();
        if (!write(demoCodeRecord(DemoCode::Click), error)) return DemoStep::Failed;
        break;
    case kScanF1:
        if (!write(demoCodeRecord(DemoCode::Pause), error)) return DemoStep::Failed;
        break;
    case kScanF2:
        stop();
        return DemoStep::Over;
    default:
        break;
    }
    return DemoStep::Going;
}

DemoStep DemoRecorder::typed(DemoEditor editor, const QString& text, QString* error) {
    if (!demoRecording_) return DemoStep::Over;
    for (const char byte : toCp1251(text)) {
        if (uint8_t(byte) < 10) continue;
        if (!write(demoCharacterRecord(DemoCode(uint8_t(editor)), uint8_t(byte)), error))
            return DemoStep::Failed;
    }
    return DemoStep::Going;
}

bool DemoRecorder::write(const QByteArray& record, QString* error) {
    if (file_.write(record) == record.size()) return true;
    if (error)
        *error = QStringLiteral("Не удалось записать файл «%1»: %2.")
                     .arg(file_.fileName(), file_.errorString());
    stop();
    return false;
}

void DemoRecorder::stop() {
    demoRecording_ = false;
    file_.close();
}

} // namespace morvi
