#pragma once
// The Windows Cyrillic code page 1251, both ways, on the built-in table of
// platform/code_pages.h.
#include <QByteArray>
#include <QString>

namespace morvi {

// Each character outside code page 1251 is written as "?" (one "?" for a
// character beyond the BMP); *lossless (when given) tells whether every
// character was representable.
QByteArray toCp1251(const QString& text, bool* lossless = nullptr);
// Byte 0x98, which the code page leaves unassigned, becomes U+0098 (as on
// Windows), so every byte string survives fromCp1251 then toCp1251.
QString fromCp1251(const QByteArray& bytes);

} // namespace morvi
