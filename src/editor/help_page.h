#pragma once
// The help page "documentation.htm" of the command "Документация".
#include <QString>

namespace morvi {

inline const QString kHelpPageName = QStringLiteral("documentation.htm");

// Where the page is: the working folder first (a page put there wins), then
// the program's own folder, where the build places the page that comes with
// the program, so that it opens wherever the program is started from. The
// absolute path of the page found; empty when neither folder holds it.
QString findHelpPage(const QString& workingFolder, const QString& programFolder);

} // namespace morvi
