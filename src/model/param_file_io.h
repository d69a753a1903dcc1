#pragma once
// Parameter files on disk.
#include "model/param_codec.h"

#include <QString>
#include <optional>

namespace morvi {

// Reads a file. Reading takes at most as many bytes as the largest file can
// hold, so a huge file is not loaded whole; anything but a regular file (a
// named pipe, a device) is refused without waiting on it. Errors name the file.
std::optional<ParameterRecord> loadParameterFile(const QString& path, QString* error);

// Refuses, before touching the file, a record whose file readParameterFile would
// refuse (N outside 0..996, a blob longer than kMaxBlobBytes, a picture too large
// to decode, ...); the message names the file and what is wrong. The file is
// written as writeFileReplacing writes (platform/file_write.h): a failed save
// leaves the old file as it was (where a shared folder has it written in place,
// a full disk or a size limit does), and the message names the system's reason.
bool saveParameterFile(const QString& path, const ParameterRecord& record, QString* error);

} // namespace morvi
