#pragma once
// Limits a write meets on a real disk, made without special hardware: the
// process's file-size limit, and a small disk that can be filled up.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace morvi::testing_support {

// While it lives, a file may grow to `bytes` only: a write beyond fails with
// EFBIG where SIGXFSZ, which would stop the process, is ignored. Only the soft
// limit changes, so that the old one can be set again by any user.
class FileSizeLimit {
  public:
    // What becomes of SIGXFSZ meanwhile: ignored by the limit itself, or left
    // as the program set it, for the tests of the program's own start-up.
    enum class Signal { Ignored, AsTheProgramSetIt };

    explicit FileSizeLimit(rlim_t bytes, Signal signal = Signal::Ignored) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (signal == Signal::Ignored) previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        if (previousHandler_) std::signal(SIGXFSZ, *previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    std::optional<void (*)(int)> previousHandler_; // nothing when left alone
};

// A file system of `bytes` (tmpfs, its folder root's and 755) on a folder of its own,
// unmounted again at the end. Only root may mount one: mounted() is false
// where mounting is not allowed, and the test that needs it is skipped.
class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes) : path_(dir_.filePath(QStringLiteral("disk"))) {
        // Everyone passes through to the disk, as through any folder of a path.
        if (!QDir().mkdir(path_) ||
            !QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ExeGroup |
                                                    QFile::ExeOther))
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }

    // Takes every byte still free with the file "filler"; false when the disk
    // did not fill up.
    bool fill() {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray block(4096, 'f');
        bool full = false;
        for (int i = 0; i < (1 << 20); ++i) {
            if (::write(fd, block.constData(), size_t(block.size())) < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
        // What a whole block no longer fits in may still take single bytes.
        while (full && ::write(fd, "f", 1) == 1) {}
        ::close(fd);
        return full;
    }

  private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

} // namespace morvi::testing_support
