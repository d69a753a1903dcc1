#pragma once
// The readers' messages for the user are Russian text in UTF-8 source.
#include <QString>

namespace morvi {

inline QString msg(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace morvi
