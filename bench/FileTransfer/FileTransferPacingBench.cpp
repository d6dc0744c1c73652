// The bare pacing loop of a transfer through the engine stand-in: 204800-byte file-channel sends, each 0.002 s
// after the channel took the one before (a refused send is tried again 0.01 s later), nothing else. A transfer
// engine's throughput over the same bytes and direction is measured against this.

#include "bench/FileTransfer/FileTransferBenchFigures.h"
#include "bench/Quarn/QuarnBenchSession.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {
using namespace quarn_bench;

constexpr std::size_t kBlock = 204800;
constexpr auto kInterval = std::chrono::microseconds(2000);
constexpr auto kRetryInterval = std::chrono::microseconds(10000);

// Sends `bytes` in paced blocks through `send` (the channel's result, 0 when taken), then waits until the counter
// of the receiving side reaches `target`.
void pacedRun(uint64_t bytes, const std::function<int32_t(const std::vector<uint8_t>&)>& send, uint64_t Link::*arrived,
              uint64_t target) {
    const std::vector<uint8_t> block(kBlock, 0x5a);
    const std::vector<uint8_t> tail(bytes % kBlock, 0x5a);
    uint64_t sent = 0;
    while (sent < bytes) {
        const auto& data = bytes - sent >= kBlock ? block : tail;
        if (send(data) != 0) {
            std::this_thread::sleep_for(kRetryInterval);
            continue;
        }
        sent += data.size();
        if (sent < bytes)
            std::this_thread::sleep_for(kInterval);
    }
    link().wait([&] { return link().*arrived >= target; });
}

// CPU seconds per GiB, and the rate the engine's runs are measured against.
void reportFigures(benchmark::State& state, uint64_t bytes, double cpuBefore,
                   std::chrono::steady_clock::time_point began, double& rate) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double moved = double(state.iterations()) * double(bytes);
    rate = moved / seconds;
    state.counters["cpu_s_per_GiB"] =
        (FileTransferBenchFigures::cpuSeconds() - cpuBefore) / (moved / FileTransferBenchFigures::kGiB);
    state.counters["rss_end_MiB"] = double(FileTransferBenchFigures::residentBytes()) / double(1 << 20);
}

// Range: MiB per run. Up: controller to device.
void BM_BarePacingLoopUp(benchmark::State& state) {
    Session session;
    const uint64_t bytes = uint64_t(state.range(0)) << 20;
    const double cpu = FileTransferBenchFigures::cpuSeconds();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint64_t target = link().fileBytes + bytes;
        pacedRun(
            bytes,
            [&](const std::vector<uint8_t>& data) {
                return session.controller->sendFileData(session.handle, data.data(), uint32_t(data.size()));
            },
            &Link::fileBytes, target);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    reportFigures(state, bytes, cpu, began, FileTransferBenchFigures::bareUpRate);
}
BENCHMARK(BM_BarePacingLoopUp)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Down: device to controller.
void BM_BarePacingLoopDown(benchmark::State& state) {
    Session session;
    const uint64_t bytes = uint64_t(state.range(0)) << 20;
    uint32_t peer = 0;
    double cpu = 0;
    auto began = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(link().mutex);
        peer = link().devicePeer;
    }
    for (auto _ : state) {
        cpu = FileTransferBenchFigures::cpuSeconds();
        began = std::chrono::steady_clock::now();
        const uint64_t target = link().controllerFileBytes + bytes;
        pacedRun(
            bytes,
            [&](const std::vector<uint8_t>& data) {
                return link().controlled->sendData(link().device, peer, QuarnChannelFile, data.data(),
                                                   uint32_t(data.size()));
            },
            &Link::controllerFileBytes, target);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    reportFigures(state, bytes, cpu, began, FileTransferBenchFigures::bareDownRate);
}
BENCHMARK(BM_BarePacingLoopDown)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
