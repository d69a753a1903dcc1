#pragma once
// The resident set of this process, for the tests and benchmarks that bound
// the memory a piece of work takes: its current size and its high-water mark
// since the last reset (VmHWM, which unlike getrusage's can be reset).
#include <fstream>
#include <string>
#include <unistd.h>

// Set, to the reason, where a bound on resident memory cannot hold: a test of
// one skips with it.
#if defined(__SANITIZE_ADDRESS__)
#define MORVI_SKIP_MEMORY_BOUND "the address sanitizer keeps freed memory resident"
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVI_SKIP_MEMORY_BOUND "the address sanitizer keeps freed memory resident"
#endif
#endif

namespace morvi::testing_support {

inline double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Sets the high-water mark to the present size; false when the system does
// not allow it.
inline bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

inline double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

} // namespace morvi::testing_support
