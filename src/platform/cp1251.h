#pragma once
// The Windows Cyrillic code page 1251, both ways.
#include <QByteArray>
#include <QString>

namespace morvi {

// Each character outside code page 1251 is written as "?"; *lossless (when given)
// tells whether every character was representable.
QByteArray toCp1251(const QString& text, bool* lossless = nullptr);
QString fromCp1251(const QByteArray& bytes);

} // namespace morvi
