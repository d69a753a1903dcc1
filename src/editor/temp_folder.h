#pragma once
// The program's temporary folder: a private folder "morvi-XXXXXX" inside the
// system's temporary folder, one per running program, so that two running
// copies never share the new-seal file or the undo snapshots. The file names
// are appended to path() directly.
//
// A lock file in the folder, held for the program's life, tells a live
// program's folder from one left behind by a program that was killed: making
// a folder first removes those left behind. When no private folder can be
// made (the system's temporary folder is read-only, full or missing) there is
// none: path() is empty, the callers say that they cannot write, and
// unavailableMessage() tells the user why, once, at start-up.
#include <QLockFile>
#include <QString>
#include <memory>

namespace morvi {

class TempFolder {
  public:
    // The name of the lock file inside each private folder.
    static inline const QString kLockFile = QStringLiteral("morvi.lock");

    // Makes the private folder inside `root` (by default the system's
    // temporary folder), after removing the folders of programs that are gone.
    explicit TempFolder(const QString& root = QString());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Whether the private folder exists.
    bool available() const { return !path_.isEmpty(); }
    // When no private folder could be made: a message for the user that names
    // the folder it was to be made in and the system's reason, and says that
    // undo, and with it every change to the final seal (each keeps a snapshot
    // first), will not work. Empty when the folder was made.
    QString unavailableMessage() const;
    // The folder with a trailing separator; empty when there is none.
    QString path() const { return path_; }
    // A file in the folder; empty when there is no folder.
    QString file(const QString& name) const;

    // Erases the program's files, as closing the main window does: the new-seal
    // file, the transfer file and the undo snapshots undoCount down to 1. A file
    // that cannot be erased is skipped.
    void eraseFiles(int undoCount) const;
    // Removes the private folder with whatever is left in it and releases its lock.
    void remove();

    // Removes every private folder in `root` whose program is gone: a folder
    // "morvi-XXXXXX" of this user holding a lock file that no live program
    // holds. A folder without a lock file is left alone (a program may be making
    // it just now). Gives the number of folders removed.
    static int removeFoldersLeftBehind(const QString& root);

  private:
    QString root_;   // the folder the private folder is made in
    QString reason_; // why none could be made; empty when one was
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace morvi
