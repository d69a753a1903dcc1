#pragma once
// A large 24-bit bottom-up BMP written a row at a time, so that making it
// costs no memory: a grid of dark blue and light squares (400 pixels a side)
// whose light colours vary along x and y, so that masks of every threshold
// differ.
#include "support/byte_list.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace morvi::testing_support {

inline bool writeLargeBmp(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const qint64 stride = (qint64{width} * 3 + 3) / 4 * 4;
    const qint64 dataBytes = stride * height;
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    putLittleEndian(header, 2, quint32(54 + dataBytes), 4);
    putLittleEndian(header, 10, 54, 4);
    putLittleEndian(header, 14, 40, 4);
    putLittleEndian(header, 18, quint32(width), 4);
    putLittleEndian(header, 22, quint32(height), 4);
    putLittleEndian(header, 26, 1, 2);
    putLittleEndian(header, 28, 24, 2);
    putLittleEndian(header, 34, quint32(dataBytes), 4);
    if (file.write(header) != header.size()) return false;
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const bool dark = ((x / 400) + (y / 400)) % 2 == 0;
            row[3 * x] = char(dark ? 160 : 100 + (x % 150));    // blue
            row[3 * x + 1] = char(dark ? 40 : 100 + (y % 150)); // green
            row[3 * x + 2] = char(dark ? 20 : 210);             // red
        }
        if (file.write(row) != row.size()) return false;
    }
    return true;
}

} // namespace morvi::testing_support
