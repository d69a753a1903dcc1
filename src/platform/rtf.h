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
// per face, a colour table, one \par per paragraph). The typing format follows
// the last \par; an empty text is that format alone, with no \par. Sizes are
// written within 1 to 1638 pt; colour 0 (ink) is \cf0, the table's auto entry.
QByteArray writeRtf(const RichText& text);

// Reads an RTF document as Windows rich-text controls write it. On failure
// returns nothing and sets *error. A \par at the very end opens no paragraph and
// two in a row make an empty one: "A\par" is one paragraph, "A\par\par" two,
// "\par" one empty paragraph, a document without \par or text none. Text with
// no \fs, or \fs0, is 12 pt. The typing format is the format where the
// document ends. Documents above 15,000,000 bytes, with more than 1000 nested
// groups or more than 1,000,000 characters and paragraph breaks are refused.
std::optional<RichText> readRtf(const QByteArray& bytes, QString* error);

} // namespace morvi
