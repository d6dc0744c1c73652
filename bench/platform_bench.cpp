#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Common/Helper/Observable.h"
#include "Common/Helper/SafeDictionary.h"
#include "Platform/Promise.h"
#include "Platform/TestMainLoop.h"
#include "Platform/linux/QtMainQueueDriver.h"

namespace {

std::shared_ptr<TestMainLoop> freshLoop() {
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    return loop;
}

// Post-to-run latency of the main queue on the Qt event loop, as the program runs it.
void BM_QtMainQueuePostToRun(benchmark::State& state) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    installMainQueueDriver(std::make_shared<QtMainQueueDriver>());
    for (auto _ : state) {
        bool ran = false;
        std::chrono::steady_clock::time_point end;
        const auto start = std::chrono::steady_clock::now();
        DispatchQueue::main().async([&] {
            end = std::chrono::steady_clock::now();
            ran = true;
        });
        while (!ran)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    installMainQueueDriver(nullptr);
}
BENCHMARK(BM_QtMainQueuePostToRun)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TestLoopPostAndDrain(benchmark::State& state) {
    auto loop = freshLoop();
    int counter = 0;
    for (auto _ : state) {
        DispatchQueue::main().async([&counter] { ++counter; });
        loop->drain();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_TestLoopPostAndDrain);

void BM_PromiseThreeStepChain(benchmark::State& state) {
    auto loop = freshLoop();
    for (auto _ : state) {
        int result = 0;
        auto p = Promise<int>::fulfilled(1)
                     .then([](const int& v) { return v + 1; })
                     .then([](const int& v) { return Promise<int>::fulfilled(v * 2); })
                     .done([&result](const int& v) { result = v; });
        loop->drain();
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PromiseThreeStepChain);

void BM_SafeDictionaryRead(benchmark::State& state) {
    static SafeDictionary<int, int> dictionary;
    static std::atomic<bool> stop{false};
    static std::thread writer;
    if (state.thread_index() == 0) {
        for (int i = 0; i < 1024; ++i)
            dictionary.set(i, i);
        if (state.range(0) != 0) {
            stop = false;
            writer = std::thread([] {
                for (int i = 0; !stop; ++i)
                    dictionary.set(i % 1024, i);
            });
        }
    }
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary.get(key));
        key = (key + 7) & 1023;
    }
    if (state.thread_index() == 0 && writer.joinable()) {
        stop = true;
        writer.join();
    }
}
// 0: uncontended; 1: with a writer thread running throughout.
BENCHMARK(BM_SafeDictionaryRead)->Arg(0)->Arg(1);

void BM_ObservableWriteAndDeliver(benchmark::State& state) {
    auto loop = freshLoop();
    Observable<int> observable(0);
    int seen = 0;
    observable.addObserver([&seen](const int& v) { seen = v; });
    int i = 0;
    for (auto _ : state) {
        observable.setValue(++i);
        loop->drain();
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ObservableWriteAndDeliver);

} // namespace

BENCHMARK_MAIN();
