#pragma once
// The system's reason for a failed call, as the user reads it: in Russian,
// whatever the locale and whether or not the system has translations of its
// own. Starts with a small letter, without a full stop, to follow a colon or
// stand in parentheses. The one home of these texts: messages never quote
// the system's or Qt's own (English) wording.
#include <QFileDevice>
#include <QString>

namespace morvi {

// The reason for an errno value: the program's own text for the errors files
// and folders meet; "системная ошибка N" for any other.
QString systemReason(int errnoValue);

// The reason for a failed call on a QFileDevice. errnoValue is errno as the
// failed call left it (the caller sets errno to 0 before the call): the
// system's reason when there is one, else what kind of call failed.
QString systemReason(QFileDevice::FileError error, int errnoValue);

// Why a file of the kind `mode` (st_mode of stat) cannot be used where a
// regular file is needed: a folder, a named pipe, a device or a socket.
QString fileKindReason(unsigned mode);

} // namespace morvi
