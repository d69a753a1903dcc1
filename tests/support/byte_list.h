#pragma once
// Bytes written out one by one, as a file format's tables give them.
#include <QByteArray>
#include <cstdint>
#include <initializer_list>

namespace morvi::testing_support {

inline QByteArray byteList(std::initializer_list<int> values) {
    QByteArray b;
    for (const int v : values) b.append(char(v));
    return b;
}

// Writes the low `size` bytes of `v` at `at`, least significant first.
inline void putLittleEndian(QByteArray& b, qsizetype at, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace morvi::testing_support
