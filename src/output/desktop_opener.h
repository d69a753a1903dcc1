#pragma once
// Opening a file in the desktop's application for it: the word-processor
// document, the help page. A desktop opener (xdg-open) tells that no
// application took the file only by its exit status, which may take a while
// to come: it is watched from the event loop, so the window never waits for
// it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace morvi {

// How long an opener is watched, ms. One that fails does so well within this,
// even on a busy machine; one still running has started the application
// itself and stays with it while the file is open.
constexpr int kOpenerWatchMs = 30000;

// The openers started for one owner (the document commands, the main window),
// which keeps this object as long as it may be told that a file was not
// opened. It owns their processes: each is deleted once it has ended and been
// answered for, and the rest when this object goes.
class DesktopOpener : public QObject {
  public:
    // The desktop's handler for the file (xdg-open), watched kOpenerWatchMs.
    explicit DesktopOpener(QObject* parent = nullptr);
    // program runs with arguments and then the file's path; watchMs: how long
    // its answer is awaited.
    DesktopOpener(QString program, QStringList arguments, int watchMs, QObject* parent = nullptr);

    // Ends the openers still running, as the program does when it exits: their
    // answer can no longer be shown, and a process object cannot let go of its
    // process. Only the opener's own process is ended (killed, and waited for a
    // few seconds at most), not what it started: xdg-open without a desktop
    // session runs the application as its child and waits for it, and that
    // application goes on with the file open, handed to the system. Nothing is
    // told.
    ~DesktopOpener() override;

    // Starts the opener on path, with no input and its output discarded, and
    // returns. When it cannot start, crashes or ends within the watch with a
    // status other than 0 (xdg-open: 3 when no application is registered for
    // the file), notOpened runs once, as a rule from the event loop, and never
    // after this object is gone. What it ends with after the watch is no answer, and
    // while this object lives it is never killed: it may be the application's
    // parent. Returns the process, for watching only.
    QProcess* open(const QString& path, std::function<void()> notOpened);

  private:
    QString program_;
    QStringList arguments_;
    int watchMs_;
};

} // namespace morvi
