#pragma once

// What the transfer benchmarks of one run share: the bare pacing loop's rates, which the engine's runs are
// measured against, and the process's CPU time and resident memory.

#include <cstdint>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace FileTransferBenchFigures {

// Bytes per second of the bare pacing loop in this run; 0 until it ran.
inline double bareUpRate = 0;
inline double bareDownRate = 0;

// User and system time of the whole process so far.
inline double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * uint64_t(::sysconf(_SC_PAGESIZE));
}

inline constexpr double kGiB = double(1ull << 30);

} // namespace FileTransferBenchFigures
