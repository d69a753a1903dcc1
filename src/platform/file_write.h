#pragma once
// Writing files so that a failed write leaves what was there before: whole
// where a new file takes the name, and up to a full disk or a size limit where
// a shared folder has the file written in place. Every failure is named with
// the system's reason in Russian (systemReason).
#include <QByteArray>
#include <QString>

namespace morvi {

// Makes `bytes` the whole content of the file `path`; a symbolic link is
// followed to the file it names. The bytes go to a new file in the same
// folder, synced, which then takes the name, with the old file's permissions:
// on any failure `path` is untouched and no temporary file is left.
// A folder that refuses new files (a shared folder) while the user may write
// the existing file: the file is written in place (see overwriteInPlace), and
// a failure before its first byte is overwritten (a full disk, a size limit)
// leaves it byte for byte as it was.
// An existing `path` that is not a regular file (a folder, a pipe, a device)
// or that the user may not write is refused, as is a file beyond the
// process's file-size limit. False with *error (may be null): "Не удалось
// записать файл «path»: reason."
bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error);

// How overwriteInPlace makes sure that the new length fits on the disk before
// it overwrites anything.
enum class LengthReservation {
    // The file system reserves the whole new length (posix_fallocate); where
    // it cannot, the tail is written first.
    Allocate,
    // The bytes beyond the old length are written first, and only once they
    // are on the disk is the old part overwritten.
    TailFirst,
};

// Writes `bytes` over the regular file open for writing at `fd`, then cuts it
// to their length and syncs it. Before the first old byte is overwritten the
// whole new length is reserved: a failure up to then (no space, the file-size
// limit, ...) gives the file back its old length, so it stays byte for byte as
// it was. A failure afterwards (an I/O error) can leave it part new, part old.
// The file-size limit is a failure (EFBIG) only where SIGXFSZ is ignored, as
// the program ignores it (ignoreWriteSignals); else the signal ends the process.
// 0, or the errno value of the failure.
int overwriteInPlace(int fd, const QByteArray& bytes,
                     LengthReservation reservation = LengthReservation::Allocate);

// A file written whole under a temporary name in its folder, synced, and only
// then given its final name, never replacing a file that has that name: an
// interrupted write never leaves part of a file under a final name. The
// temporary file is hidden and removed again unless it was given a name.
class StagedFile {
  public:
    explicit StagedFile(const QString& folder);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file and writes and syncs bytes; false and *error
    // (may be null; the reason only) on failure.
    bool write(const QByteArray& bytes, QString* error);

    enum class Naming { Named, Taken, Failed };
    // Gives the written file the name path (in the same folder) unless a
    // file has that name already (Taken, that file untouched). Failed with
    // *error (may be null; the reason only) when the file system refuses.
    Naming giveName(const QString& path, QString* error);

  private:
    QString folder_;
    QByteArray temporary_; // the temporary file's path, encoded; empty when none
};

// "Не удалось записать файл «path»: reason."
QString fileWriteError(const QString& path, const QString& reason);

} // namespace morvi
