#pragma once
// The lists of the font controls: the installed faces and the charsets.
#include <QStringList>

namespace morvi {

// The typefaces installed on this machine (as fontconfig reports them to Qt),
// each once, sorted alphabetically without regard to case. Fonts installed later
// appear after the next start.
QStringList installedFaceNames();

// The item of a "Кодировка" list that shows `charset`: the first of items 0 to 18
// whose charset code matches, or item 19 "Other" when none does.
int charsetItem(int charset);

} // namespace morvi
