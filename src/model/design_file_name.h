#pragma once
// The name a design is saved under or opened from.
#include <QString>

namespace morvi {

// The filter of the save and open dialogs for designs.
inline const QString kDesignFileFilter = QStringLiteral("Параметры Morvi 0.8 (*.m80)|*.m80");

// The chosen name with ".m80" appended, unless ".m80" occurs anywhere in it
// already (folders included; the search is case-sensitive, so "seal.M80"
// becomes "seal.M80.m80" while "a.m80x" stays as it is).
QString designFileName(const QString& chosen);

} // namespace morvi
