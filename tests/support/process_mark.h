#pragma once
// Finding the processes a test started, however they were started (through a
// shell, xdg-open, a desktop file) and wherever they went when their parent
// ended: while a ProcessMark lives, every process this test program starts
// inherits a mark of its own in its environment, and so does whatever those
// start in turn. scripts/test.sh does the same for the whole suite.
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUuid>
#include <QtGlobal>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace morvi::testing_support {

class ProcessMark {
  public:
    ProcessMark()
        : value_(QUuid::createUuid().toByteArray(QUuid::WithoutBraces)),
          entry_(std::string(kName) + "=" + value_.toStdString()) {
        qputenv(kName, value_);
    }
    // Ends whatever is still running, should the test have stopped early.
    ~ProcessMark() {
        endRunning();
        qunsetenv(kName);
    }
    ProcessMark(const ProcessMark&) = delete;
    ProcessMark& operator=(const ProcessMark&) = delete;

    // The marked processes still running, this one apart; a process that has
    // ended but not been reaped (its parent gone) counts as ended.
    QList<qint64> running() const {
        QList<qint64> found;
        const qint64 self = ::getpid();
        for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = name.toLongLong(&number);
            if (number && pid != self && carriesMark(pid) && !hasEnded(pid)) found << pid;
        }
        return found;
    }

    // Ends every marked process still running and waits until each has ended;
    // what each was ("pid: command line"), for the test to report. Empty when
    // the test left nothing behind.
    QStringList endRunning() const {
        QStringList ended;
        const QList<qint64> left = running();
        for (const qint64 pid : left) {
            ended << QStringLiteral("%1: %2").arg(pid).arg(commandLine(pid));
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        if (!QTest::qWaitFor([&] { return running().isEmpty(); }, 10000))
            ended << QStringLiteral("(some did not end when killed)");
        return ended;
    }

    static bool hasEnded(qint64 pid) {
        const std::string stat = readAll(pid, "stat");
        // "pid (name) state ...": the name may hold spaces and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) return true; // gone
        const char state = stat[close + 2];
        return state == 'Z' || state == 'X';
    }

  private:
    static constexpr const char* kName = "MORVI_TEST_PROCESS_MARK";

    bool carriesMark(qint64 pid) const {
        const std::string environment = readAll(pid, "environ");
        std::string::size_type start = 0;
        while (start < environment.size()) {
            auto end = environment.find('\0', start);
            if (end == std::string::npos) end = environment.size();
            if (environment.compare(start, end - start, entry_) == 0) return true;
            start = end + 1;
        }
        return false;
    }

    static QString commandLine(qint64 pid) {
        std::string line = readAll(pid, "cmdline");
        for (char& c : line)
            if (c == '\0') c = ' ';
        return QString::fromStdString(line).trimmed();
    }

    static std::string readAll(qint64 pid, const char* file) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/" + file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    QByteArray value_;
    std::string entry_;
};

} // namespace morvi::testing_support
