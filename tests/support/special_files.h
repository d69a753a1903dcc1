#pragma once
// Files that are not regular files, for the readers' and writers' tests: a
// named pipe that nobody writes to (opening it for reading the ordinary way
// waits for ever), a device that never ends and a socket.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace morvi::testing_support {

inline constexpr const char* kEndlessDevice = "/dev/zero";

// A named pipe at `path`; false when the file system has none.
inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A socket's file at `path` (its socket closed again); false when it cannot
// be made (the path is too long for a socket's address, for one).
inline bool makeSocketFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Guards a call that must not wait on the named pipe at `path`: when the call
// is still running after `limit`, the watchdog opens the pipe's other end and
// closes it again, so that a reader stuck in opening or reading it gets an
// empty file and the test goes on to fail instead of hanging.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(const QString& path,
                          std::chrono::milliseconds limit = std::chrono::seconds(10))
        : path_(QFile::encodeName(path)), thread_([this, limit] { watch(limit); }) {}
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Ends the watch; true when the call had to be released.
    bool stop() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

  private:
    void watch(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
        fired_ = true;
        // A writer that opens and closes at once: the reader's open returns and
        // its read sees the end. Tried until the reader has the pipe open.
        while (!done_) {
            lock.unlock();
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            lock.lock();
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
        }
    }

    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};

} // namespace morvi::testing_support
