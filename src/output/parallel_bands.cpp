#include "output/parallel_bands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morvi {

namespace {

// Below this much work (for the rotation: ink pixels times angles drawn) the
// threads would cost about what they save.
constexpr int64_t kWorkWorthThreads = int64_t{1} << 22;
// How often the calling thread looks at the bands' progress once its own is done.
constexpr std::chrono::milliseconds kProgressPoll{20};

} // namespace

int32_t bandsFor(int64_t work, int32_t most) {
    if (work < kWorkWorthThreads) return 1;
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1,
                      std::max(most, 1));
}

std::vector<int32_t> bandStarts(const std::vector<int64_t>& end, int32_t bands) {
    const auto lines = static_cast<int32_t>(end.size()) - 1;
    std::vector<int32_t> start(static_cast<size_t>(bands) + 1, lines);
    start[0] = 0;
    for (int32_t b = 1; b < bands; ++b) {
        const auto at = std::lower_bound(end.begin(), end.end() - 1, end.back() * b / bands);
        start[static_cast<size_t>(b)] = static_cast<int32_t>(at - end.begin());
    }
    return start;
}

void runBands(int32_t count, const std::function<void(int32_t, const BandDone&)>& band,
              Progress& progress) {
    std::vector<std::atomic<int64_t>> done(static_cast<size_t>(std::max(count, 1)));
    const auto doneInAll = [&] {
        int64_t sum = 0;
        for (const auto& d : done) sum += d.load(std::memory_order_relaxed);
        return sum;
    };
    const auto reporter = [&](int32_t b, bool show) -> BandDone {
        return [&, b, show](int64_t units) {
            done[static_cast<size_t>(b)].store(units, std::memory_order_relaxed);
            if (show) progress.advanceTo(doneInAll());
        };
    };

    std::mutex mutex;
    std::condition_variable finished;
    int32_t running = 0;
    std::vector<std::thread> workers;
    // Room for every worker first: below, only starting a thread may fail.
    workers.reserve(static_cast<size_t>(std::max(count - 1, 0)));
    int32_t started = 1;
    for (; started < count; ++started) {
        const std::lock_guard lock(mutex);
        try {
            workers.emplace_back([&, b = started] {
                band(b, reporter(b, false));
                const std::lock_guard over(mutex);
                --running;
                finished.notify_one();
            });
        } catch (const std::system_error&) {
            break; // no more threads: the calling thread runs the rest
        }
        ++running;
    }
    band(0, reporter(0, true));
    for (int32_t b = started; b < count; ++b) band(b, reporter(b, true));
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, kProgressPoll);
            lock.unlock();
            progress.advanceTo(doneInAll());
            lock.lock();
        }
    }
    for (std::thread& worker : workers) worker.join();
}

} // namespace morvi
