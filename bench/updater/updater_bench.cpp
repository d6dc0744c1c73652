// The updater's two heavy steps: the package digest (512 MiB, read in 16384-byte chunks) and the swap of a 100 MB
// installation, timed from the stopped program to the new installation in place.
#include "Common/Tools/HashContext.h"
#include "Platform/linux/InstallSystem_linux.h"
#include "tests/updater/UpdaterFixtures.h"
#include "updater/Installer/PackageInstaller.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>

namespace fs = std::filesystem;
using namespace VelkorUpdater;

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return 0;
}

void writeFile(const fs::path& file, size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char((i * 2654435761u) >> 24);
    for (size_t written = 0; written < bytes; written += block.size())
        out.write(block.data(), std::streamsize(std::min(block.size(), bytes - written)));
}

void BM_PackageDigest512MiB(benchmark::State& state) {
    ScratchFolder scratch;
    constexpr size_t kBytes = size_t(512) << 20;
    writeFile(scratch / "package.zip", kBytes);
    long growth = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        auto digest = HashContext::fileHexDigest(scratch / "package.zip", HashAlgorithm::md5);
        benchmark::DoNotOptimize(digest);
        growth = std::max(growth, residentKiB() - before);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
    state.counters["rss_growth_KiB"] = double(growth);
}
BENCHMARK(BM_PackageDigest512MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// A package of a 100 MB installation: 100 files of 1 MB, stored.
std::vector<UpdaterFixtures::ZipEntry> largeInstallation() {
    auto entries = UpdaterFixtures::installationEntries("", "2", "#!/bin/sh\n");
    std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 100; ++i)
        entries.push_back({"lib/part" + std::to_string(i) + ".so", megabyte});
    return entries;
}

void BM_InstallationSwap100MB(benchmark::State& state) {
    ScratchFolder scratch;
    const fs::path root = scratch / "velkor";
    UpdaterFixtures::writeInstallation(root, "1", "#!/bin/sh\n");
    UpdaterFixtures::makeZip(scratch / "updater.zip", largeInstallation());
    using Clock = std::chrono::steady_clock;
    Clock::time_point stopped, inPlace;
    PackageInstaller installer(Installation{fs::canonical(root), "Velkor"}, std::make_shared<LinuxInstallSystem>(),
                               [&](InstallStep step) {
                                   if (step == InstallStep::exchange)
                                       stopped = Clock::now();
                                   if (step == InstallStep::keepPrevious)
                                       inPlace = Clock::now();
                               });
    double inPlaceSeconds = 0;
    for (auto _ : state) {
        if (installer.install(scratch / "updater.zip")) {
            state.SkipWithError("the installation failed");
            break;
        }
        const auto done = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(done - stopped).count());
        inPlaceSeconds = std::max(inPlaceSeconds, std::chrono::duration<double>(inPlace - stopped).count());
    }
    state.counters["in_place_max_ms"] = inPlaceSeconds * 1000;
}
BENCHMARK(BM_InstallationSwap100MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
