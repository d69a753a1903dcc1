#include "platform/demo_file.h"

#include "platform/regular_file.h"
#include "platform/system_reason.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cerrno>

namespace morvi {

int demoPayloadSize(uint8_t code) {
    switch (code) {
    case uint8_t(DemoCode::CursorMoved):
        return 8;
    case uint8_t(DemoCode::UpperRingChar):
    case uint8_t(DemoCode::LowerRingChar):
    case uint8_t(DemoCode::CentreChar):
        return 1;
    default:
        return 0;
    }
}

QByteArray encodeDemoRecord(const DemoRecord& record) {
    QByteArray bytes(1 + demoPayloadSize(record.code), '\0');
    bytes[0] = char(record.code);
    if (record.code == uint8_t(DemoCode::CursorMoved)) {
        qToLittleEndian<int32_t>(record.position.x(), bytes.data() + 1);
        qToLittleEndian<int32_t>(record.position.y(), bytes.data() + 5);
    } else if (bytes.size() == 2) {
        bytes[1] = char(record.character);
    }
    return bytes;
}

QByteArray demoCursorRecord(QPoint position) {
    return encodeDemoRecord({uint8_t(DemoCode::CursorMoved), position, 0});
}

QByteArray demoCharacterRecord(DemoCode editorCode, uint8_t character) {
    return encodeDemoRecord({uint8_t(editorCode), {}, character});
}

QByteArray demoCodeRecord(DemoCode code) {
    return encodeDemoRecord({uint8_t(code), {}, 0});
}

std::optional<DemoRecord> decodeDemoRecord(QByteArrayView bytes, int* size) {
    if (bytes.isEmpty()) return std::nullopt;
    DemoRecord record;
    record.code = uint8_t(bytes[0]);
    const int recordSize = 1 + demoPayloadSize(record.code);
    if (bytes.size() < recordSize) return std::nullopt;
    if (record.code == uint8_t(DemoCode::CursorMoved)) {
        record.position = QPoint(qFromLittleEndian<int32_t>(bytes.data() + 1),
                                 qFromLittleEndian<int32_t>(bytes.data() + 5));
    } else if (recordSize == 2) {
        record.character = uint8_t(bytes[1]);
    }
    if (size) *size = recordSize;
    return record;
}

bool openDemoFile(QFile& file, const QString& path, QString* error) {
    QString reason;
    if (openRegularFile(file, path, &reason)) return true;
    if (error) *error = QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(path, reason);
    return false;
}

DemoFileReader::DemoFileReader(QIODevice& device, QString fileName)
    : device_(device), fileName_(std::move(fileName)) {}

std::optional<DemoRecord> DemoFileReader::next() {
    char bytes[9];
    errno = 0;
    qint64 got = device_.read(bytes, 1);
    if (got == 1) {
        const int payload = demoPayloadSize(uint8_t(bytes[0]));
        const qint64 more = payload > 0 ? device_.read(bytes + 1, payload) : 0;
        got = more < 0 ? -1 : got + more;
    }
    if (got > 0) {
        if (auto record = decodeDemoRecord(QByteArrayView(bytes, got))) {
            readAny_ = true;
            return record;
        }
    }
    if (got < 0) {
        const int code = errno;
        const auto* file = qobject_cast<const QFileDevice*>(&device_);
        error_ =
            QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                .arg(fileName_, systemReason(file ? file->error() : QFileDevice::ReadError, code));
    } else if (got == 0 && !readAny_) {
        error_ = QStringLiteral("Файл демонстрации «%1» пуст.").arg(fileName_);
    } else if (got == 0) {
        error_ = QStringLiteral("Файл демонстрации «%1» кончился.").arg(fileName_);
    } else {
        error_ = QStringLiteral("Файл демонстрации «%1» обрывается посреди записи.").arg(fileName_);
    }
    return std::nullopt;
}

bool DemoFileReader::atEnd() const {
    return device_.atEnd();
}

QPoint keepOnScreen(QPoint position, const QRect& screen) {
    if (!screen.isValid()) return position;
    return QPoint(std::clamp(position.x(), screen.left(), screen.right()),
                  std::clamp(position.y(), screen.top(), screen.bottom()));
}

} // namespace morvi
