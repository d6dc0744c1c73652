// The input path: one captured action converted to the remote's text, as the control window does for every key,
// button and pointer move; and raw pointer input converted on a worker while the main thread adds and removes
// devices (game mode with windows opening and closing).
#include "Input/Core/InputManager.h"
#include "Input/InputManager.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAbsoluteMove = R"({"action":"mouse_move_absolute","abs_x":960,"abs_y":540})";
constexpr const char* kKeyPress = R"({"action":"kbd_press","key":0})";

// A session handle with the geometry of a full-HD picture on a Retina view.
struct Session {
    input::InputManager native;
    ::InputManager bridge{native};

    Session() {
        bridge.registerDevice();
        bridge.setDisplayInfoForSize({1920, 1080}, 0, 2.0);
        bridge.setDisplayClickableRegion(0, 0, {3840, 2160});
    }
};

void convert(benchmark::State& state, const char* text) {
    Session session;
    if (session.bridge.transformEvent(text).empty())
        state.SkipWithError("conversion gave nothing");
    for (auto _ : state)
        benchmark::DoNotOptimize(session.bridge.transformEvent(text));
}

void BM_ConvertAbsoluteMove(benchmark::State& state) {
    convert(state, kAbsoluteMove);
}
BENCHMARK(BM_ConvertAbsoluteMove)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ConvertKeyPress(benchmark::State& state) {
    convert(state, kKeyPress);
}
BENCHMARK(BM_ConvertKeyPress)->Repetitions(10)->ReportAggregatesOnly(true);

// The "main thread": registers a device pair, gives it a geometry and removes it again, as long as asked, with a
// pause between cycles (none: the worst case for the worker).
class DeviceChurn {
public:
    DeviceChurn(input::InputManager& native, std::chrono::microseconds pause)
        : pause_(pause), thread_([this, &native] { run(native); }) {}
    ~DeviceChurn() {
        stop_ = true;
        thread_.join();
    }
    [[nodiscard]] long cycles() const { return cycles_; }

private:
    void run(input::InputManager& native) {
        while (!stop_) {
            ::InputManager window(native);
            window.registerDevice();
            window.setDisplayInfoForSize({1280, 720}, 1, 1.0);
            window.removeDevice();
            ++cycles_;
            if (pause_.count() > 0)
                std::this_thread::sleep_for(pause_);
        }
    }

    std::chrono::microseconds pause_;
    std::atomic<bool> stop_{false};
    std::atomic<long> cycles_{0};
    std::thread thread_;
};

// Conversions back to back on the worker while the main thread churns devices.
void BM_MovesWhileDevicesChurn(benchmark::State& state) {
    Session session;
    DeviceChurn churn(session.native, std::chrono::microseconds(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(session.bridge.transformEvent(kAbsoluteMove));
    state.counters["churn_cycles"] = benchmark::Counter(static_cast<double>(churn.cycles()));
}
BENCHMARK(BM_MovesWhileDevicesChurn)->UseRealTime();

// 10 000 moves in one second, paced every 100 µs as a gaming mouse delivers them, while the main thread churns
// devices (argument: microseconds between the main thread's cycles, 0 for back to back): the per-move latency
// percentiles show what the lock costs the worker.
void BM_PacedMovesWhileDevicesChurn(benchmark::State& state) {
    constexpr int kMoves = 10000;
    constexpr auto kPeriod = std::chrono::microseconds(100);
    Session session;
    std::vector<double> latencies;
    latencies.reserve(kMoves);
    long empty = 0;
    long cycles = 0;
    for (auto _ : state) {
        DeviceChurn churn(session.native, std::chrono::microseconds(state.range(0)));
        const auto start = Clock::now();
        for (int i = 0; i < kMoves; ++i) {
            std::this_thread::sleep_until(start + i * kPeriod);
            const auto before = Clock::now();
            if (session.bridge.transformEvent(kAbsoluteMove).empty())
                ++empty;
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cycles = churn.cycles();
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) { return latencies[static_cast<size_t>(p * (latencies.size() - 1))]; };
    state.counters["moves"] = static_cast<double>(latencies.size());
    state.counters["empty_answers"] = static_cast<double>(empty);
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = latencies.back();
    state.counters["churn_cycles"] = static_cast<double>(cycles);
}
BENCHMARK(BM_PacedMovesWhileDevicesChurn)
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
