#pragma once
// Opening a file that the user named, for reading. Only a regular file is
// opened: a named pipe would block the program until something writes to it,
// and a device (/dev/zero, a terminal) never ends or answers at its own pace.
#include <QString>

class QFile;

namespace morvi {

// Opens `path` read-only into `file` when it names a regular file (after
// symbolic links); the check is made on the opened descriptor, so the file
// cannot be swapped for a pipe between the check and the read. Never blocks.
// False with *reason (Russian, without the file's name; reason may be null)
// when the file is missing, unreadable, a folder or not a regular file; `file`
// is then left closed.
bool openRegularFile(QFile& file, const QString& path, QString* reason);

} // namespace morvi
