#pragma once
// Ends the test program when a piece of work outlives its time, so that a test
// of something that used to run for hours fails in seconds instead of hanging
// the suite. The work runs on the calling thread (the GUI thread, for windows).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace morvi::testing_support {

class Watchdog {
  public:
    Watchdog(std::chrono::seconds limit, std::string what)
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "watchdog: %s took longer than %lld s\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Runs work() and aborts the program when it has not returned within limit.
template <typename Work> void withinSeconds(int limit, const std::string& what, Work&& work) {
    const Watchdog watchdog(std::chrono::seconds(limit), what);
    work();
}

} // namespace morvi::testing_support
