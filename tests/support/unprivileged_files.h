#pragma once
// Root passes every permission check. While an UnprivilegedFiles lives, the
// calling thread takes the file-system user nobody (65534), which drops root's
// right to override file permissions; a test run as another user is
// unprivileged already.
#include <sys/fsuid.h>
#include <unistd.h>

namespace morvi::testing_support {

constexpr uid_t kNobody = 65534;

class UnprivilegedFiles {
  public:
    UnprivilegedFiles() {
        if (geteuid() == 0) setfsuid(kNobody);
    }
    ~UnprivilegedFiles() {
        if (geteuid() == 0) setfsuid(0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
};

} // namespace morvi::testing_support
