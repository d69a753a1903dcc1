#pragma once
// Opening a written document in the desktop's application for it. A desktop
// opener (xdg-open) tells that no application took the file only by its exit
// status, which may take a while to come: it is watched from the event loop,
// so the window never waits for it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace morvi {

// How long an opener is watched, ms. One that fails does so well within this,
// even on a busy machine; one still running has started the application
// itself and stays with it while the document is open.
constexpr int kOpenerWatchMs = 30000;

// Starts program with arguments and then path, with no input and its output
// discarded, and returns. When it cannot start, crashes or ends within
// watchMs with a status other than 0 (xdg-open: 3 when no application is
// registered for the file), notOpened runs once, as a rule from the event
// loop, and never after context is gone. What it ends with after watchMs is
// no answer. The process is never killed: it may be the application's.
// Returns the process, which deletes itself once it has ended and been
// answered for; for watching only.
QProcess* startDocumentOpener(const QString& program, const QStringList& arguments,
                              const QString& path, int watchMs, QObject* context,
                              std::function<void()> notOpened);

// The desktop's handler for the file (xdg-open), watched kOpenerWatchMs.
void openWithDesktop(const QString& path, QObject* context, std::function<void()> notOpened);

} // namespace morvi
