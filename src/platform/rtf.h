#pragma once
// Rich Text Format for our rich-text data: what the parameter file stores for
// the three texts. The reader takes untrusted input: any bytes give a text or an
// error message, never a crash.
#include "platform/rich_text.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace morvi {

// The whole text as an RTF document (\ansicpg1251, a font table with \fcharset
// per face, a colour table, one \par per paragraph).
QByteArray writeRtf(const RichText& text);

// Reads an RTF document as Windows rich-text controls write it. On failure
// returns nothing and sets *error.
std::optional<RichText> readRtf(const QByteArray& bytes, QString* error);

} // namespace morvi
