/*
 * Prepares what the font lists show: a sorted list of families without private ones, and the list
 * position of a charset code.
 */
#include "editor/font_lists.h"

#include "model/seal_state.h"

#include <QFontDatabase>

#include <algorithm>

namespace morvi {

QStringList installedFaceNames() {
    QStringList faces;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) faces << family;
    // Names equal but for case end up adjacent, as std::unique needs; the code-unit order then
    // puts "ARIAL" before "Arial", so "ARIAL" is kept.
    std::sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) {
        const int byLetters = a.compare(b, Qt::CaseInsensitive);
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    // The same face may be reported under names that differ only in case.
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const QString& a, const QString& b) {
                                return a.compare(b, Qt::CaseInsensitive) == 0;
                            }),
                faces.end());
    return faces;
}

int charsetItem(int charset) {
    // The last item is not compared, being the fallback.
    for (int i = 0; i < kCharsetCount - 1; ++i)
        if (charsetCode[static_cast<size_t>(i)] == charset) return i;
    return kCharsetCount - 1;
}

} // namespace morvi
