#pragma once
// The program's temporary folder: a private folder inside the system's
// temporary folder, one per running program, so that two running copies never
// share the new-seal file, the transfer file or the undo snapshots. The file
// names are appended to path() directly. The folder is removed with this object.
#include <QString>
#include <QTemporaryDir>

namespace morvi {

class TempFolder {
  public:
    TempFolder();

    // The folder with a trailing separator. When no private folder can be made
    // (the system's temporary folder is not writable) it is the system's
    // temporary folder itself.
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + name; }

    // Erases the program's files, as closing the main window does: the new-seal
    // file, the transfer file and the undo snapshots undoCount down to 1. A file
    // that cannot be erased is skipped.
    void eraseFiles(int undoCount) const;
    // Removes the private folder with whatever is left in it (nothing for the
    // system's temporary folder itself).
    void remove();

  private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace morvi
