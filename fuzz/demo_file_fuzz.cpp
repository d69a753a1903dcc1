// The demonstration file reader on arbitrary bytes: it reads whole records or
// stops with a message, each record it returns is exactly the bytes it took,
// and replayed positions land on the screen.
#include "platform/demo_file.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    morvi::DemoFileReader reader(buffer, QStringLiteral("demo"));
    const QRect screen(-1920, 0, 3200, 1080);
    qint64 offset = 0;
    while (true) {
        const auto record = reader.next();
        if (!record) {
            if (reader.error().isEmpty()) std::abort(); // a stop always says why
            break;
        }
        const QByteArray encoded = morvi::encodeDemoRecord(*record);
        if (bytes.mid(offset, encoded.size()) != encoded) std::abort();
        offset += encoded.size();
        if (!screen.contains(morvi::keepOnScreen(record->position, screen))) std::abort();
        if (reader.atEnd()) break;
    }
    if (offset > bytes.size()) std::abort();
    return 0;
}
