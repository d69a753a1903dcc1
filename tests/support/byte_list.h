#pragma once
// Bytes written out one by one, as a file format's tables give them.
#include <QByteArray>
#include <initializer_list>

namespace morvi::testing_support {

inline QByteArray byteList(std::initializer_list<int> values) {
    QByteArray b;
    for (const int v : values) b.append(char(v));
    return b;
}

} // namespace morvi::testing_support
