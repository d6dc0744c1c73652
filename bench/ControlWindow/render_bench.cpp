// The remote picture's road from the engine's render callback to a painted window: 1920 × 1080 RGBA frames handed
// over on an engine thread, one repaint per frame, drawn into an offscreen window of the control window's first
// size. Reports frames per second and how often a frame's pixels were copied on the way.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/render_bench

#include "Quarn/MetalView.h"
#include "Quarn/quarn_testing.h"

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1920;
constexpr uint32_t kHeight = 1080;
constexpr uint32_t kHandle = 7;

QApplication& application() {
    static int argc = 1;
    static char name[] = "render_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Stands for the engine's video thread: hands over one frame each time it is asked.
class EngineThread {
public:
    EngineThread(MetalView* view, uint32_t flag) : view_(view), flag_(flag), frame_(size_t(kWidth) * kHeight * 4) {
        for (size_t i = 0; i < frame_.size(); i += 4) {
            frame_[i] = uint8_t(i / 4 % kWidth);
            frame_[i + 1] = uint8_t(i / 4 / kWidth);
            frame_[i + 2] = 128;
            frame_[i + 3] = 255;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~EngineThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void deliver() {
        {
            std::lock_guard lock(mutex_);
            ++asked_;
        }
        wake_.notify_all();
    }

private:
    void run() {
        uint64_t done = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || asked_ > done; });
                if (stop_)
                    return;
                ++done;
            }
            // Each frame differs from the last in its first byte, as a live picture would.
            frame_[0] = uint8_t(done);
            QuarnPaintRenderTarget(view_, kHandle, 0, flag_, frame_.data(), kWidth, kHeight);
        }
    }

    MetalView* view_;
    uint32_t flag_;
    std::vector<uint8_t> frame_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t asked_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// Render flag 1 fits the picture into the view; 0 draws it at its own size, the view showing a part.
void BM_FrameToPaintedWindow(benchmark::State& state) {
    QApplication& app = application();
    const auto flag = uint32_t(state.range(0));
    QWidget window;
    window.resize(1500, 800);
    auto* view = new MetalView(QRect(0, 40, 1500, 760), kHandle, &window);
    window.show();
    app.processEvents();
    {
        EngineThread engine(view, flag);
        for (auto _ : state) {
            const uint64_t painted = view->paintedFrames();
            engine.deliver();
            while (view->paintedFrames() == painted)
                app.processEvents(QEventLoop::AllEvents);
        }
    }
    const auto frames = double(view->paintedFrames());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["copies_per_frame"] = frames > 0 ? double(view->frameCopies()) / frames : 0;
    state.SetLabel(flag == 0 ? "original size" : "scale to fit");
}
BENCHMARK(BM_FrameToPaintedWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
