#pragma once
// The system's reason for a failed call, as the user reads it: in Russian,
// whatever the locale and whether or not the system has translations of its
// own. Starts with a small letter, without a full stop, to follow a colon or
// stand in parentheses.
#include <QString>

namespace morvi {

// The reason for an errno value: the program's own text for the errors files
// and folders meet; "системная ошибка N" for any other.
QString systemReason(int errnoValue);

} // namespace morvi
