#include "output/document_opener.h"

#include <QElapsedTimer>
#include <QProcess>
#include <memory>

namespace morvi {

QProcess* startDocumentOpener(const QString& program, const QStringList& arguments,
                              const QString& path, int watchMs, QObject* context,
                              std::function<void()> notOpened) {
    // No parent: the process object lives until the process ends, whoever
    // asked for it, since deleting it would kill the process.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments + QStringList{path});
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
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [fail](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) fail();
                     });
    QObject::connect(process, &QProcess::finished, context,
                     [fail, watch, watchMs](int code, QProcess::ExitStatus status) {
                         if (watch.elapsed() <= watchMs &&
                             (status != QProcess::NormalExit || code != 0))
                             fail();
                     });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) process->deleteLater();
                     });
    process->start();
    return process;
}

void openWithDesktop(const QString& path, QObject* context, std::function<void()> notOpened) {
    startDocumentOpener(QStringLiteral("xdg-open"), {}, path, kOpenerWatchMs, context,
                        std::move(notOpened));
}

} // namespace morvi
