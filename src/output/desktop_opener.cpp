#include "output/desktop_opener.h"

#include <QElapsedTimer>
#include <QProcess>
#include <memory>

namespace morvi {

namespace {

// How long the end of a killed opener is awaited, ms: the system ends it at
// once unless it is stuck in the kernel, and the program must not hang on it.
constexpr int kOpenerEndMs = 5000;

} // namespace

DesktopOpener::DesktopOpener(QObject* parent)
    : DesktopOpener(QStringLiteral("xdg-open"), {}, kOpenerWatchMs, parent) {}

DesktopOpener::DesktopOpener(QString program, QStringList arguments, int watchMs, QObject* parent)
    : QObject(parent), program_(std::move(program)), arguments_(std::move(arguments)),
      watchMs_(watchMs) {}

DesktopOpener::~DesktopOpener() {
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(); // nobody is left to tell
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(kOpenerEndMs);
        }
        delete process;
    }
}

QProcess* DesktopOpener::open(const QString& path, std::function<void()> notOpened) {
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments(arguments_ + QStringList{path});
    // The application it starts may outlive the program: no pipes that would
    // close under it.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    // Told once, at the first sign of failure within the watch.
    auto answer = std::make_shared<std::function<void()>>(std::move(notOpened));
    QElapsedTimer watch;
    watch.start();
    const auto fail = [answer] {
        if (!*answer) return;
        const auto told = std::move(*answer);
        *answer = nullptr;
        told();
    };
    connect(process, &QProcess::errorOccurred, this, [fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) fail();
    });
    connect(process, &QProcess::finished, this,
            [fail, watch, watchMs = watchMs_](int code, QProcess::ExitStatus status) {
                if (watch.elapsed() <= watchMs && (status != QProcess::NormalExit || code != 0))
                    fail();
            });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    process->start();
    return process;
}

} // namespace morvi
