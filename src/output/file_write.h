#pragma once
// Writing a file so that a failure never destroys what was there before.
#include <QByteArray>
#include <QString>

namespace morvi {

// Writes bytes to a temporary file in path's folder, synced, and renames it
// over path only once everything is written: on failure path is untouched and
// no temporary file is left. In a folder where the user may not create files
// but path itself is writable (a shared folder), path is written in place
// instead, which a failure midway can leave incomplete. *error (may be null)
// names the file and the reason.
bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error);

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
