// Any bytes give a text or an error; a text read, written and read again is the
// same text.
#include "platform/rtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<morvi::RichText> text = morvi::readRtf(bytes, &error);
    if (!text) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    const QByteArray written = morvi::writeRtf(*text);
    const std::optional<morvi::RichText> again = morvi::readRtf(written, &error);
    if (!again || !(*again == *text)) std::abort();
    return 0;
}
