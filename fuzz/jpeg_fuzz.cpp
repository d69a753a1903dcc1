// decodeJpeg on arbitrary bytes: an image or an error, never a crash, a hang
// or an allocation beyond the size limit.
#include "platform/jpeg_io.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QImage image = morvi::decodeJpeg(bytes, &error);
    if (image.isNull() ? error.isEmpty() : (image.format() != QImage::Format_RGB32)) std::abort();
    return 0;
}
