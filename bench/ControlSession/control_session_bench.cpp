// A control session on loopback against DevService and a simulated device: how long a start takes to the first
// frame's steps, how long a 1280x720 frame takes from the device to the render view, how long a screen switch takes
// from the configuration call to its answer handled, and a 64x64 cursor shape from the engine to the input view.

#include "Bridge/StreamerManager.h"
#include "Bridge/View/StreamerWidgetContainer.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Common/UI/BaseViewController.h"
#include "DevService/DevService.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/Preferences.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Platform/fake/FakePreferences.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "bench/support/BenchServiceSide.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr char kDevice[] = "dev-win-01";

struct Stage {
    std::unique_ptr<DevService> service;
    std::shared_ptr<TestMainLoop> loop = std::make_shared<TestMainLoop>();
    std::shared_ptr<FakeNetworkPathMonitor> network = std::make_shared<FakeNetworkPathMonitor>();
    std::shared_ptr<SimDevice> device;
    QWidget window;
    std::shared_ptr<BaseViewController> page = std::make_shared<BaseViewController>();
    QWidget* container = nullptr;
    std::shared_ptr<ControlDeviceWindowBinding> binding;

    Stage() {
        installMainQueueDriver(loop);
        service = startBenchServiceSide(network);

        SimDeviceOptions device_options;
        device_options.deviceId = kDevice;
        device_options.screens = {SimScreen{1, 1280, 720, "Display 1"}, SimScreen{2, 1280, 720, "Display 2"}};
        device_options.framesPerSecond = 0;
        device = SimDevice::create(device_options);
        if (!device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}))
            std::abort();
        wait([&] { return device->roomState() == ConnectionControlledRoomCreated; });

        window.resize(1280, 760);
        page->view()->setParent(&window);
        page->view()->setGeometry(0, 0, 1280, 760);
        container = new QWidget(page->view());
        container->setGeometry(0, 40, 1280, 720);
        window.show();
        ControlDeviceWindowBinding::Parts parts;
        parts.window = &window;
        parts.page = page.get();
        parts.isControlPage = true;
        parts.renderContainer = container;
        binding = std::make_shared<ControlDeviceWindowBinding>(parts);
    }

    bool wait(const std::function<bool()>& predicate) { return loop->runUntil(predicate, std::chrono::seconds(20)); }

    struct Session {
        std::shared_ptr<ControllerConnectRoom> room;
        std::shared_ptr<ConnectManager> manager;
    };

    Session start(std::shared_ptr<ControlDeviceWindowing> page = nullptr) {
        Session session;
        session.room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = session.room;
        input.deviceId = kDevice;
        session.manager = ConnectManager::make(input);
        session.manager->setContainerWindowController(page ? page : binding);
        session.manager->startConnection(false);
        return session;
    }

    void end(Session& session) {
        session.manager->removeSelfAndTerminal(false);
        wait([&] { return !session.manager->isConnecting.value(); });
        session.room->exitRoom("bench");
        loop->drain();
    }
};

Stage& stage() {
    static Stage* shared = new Stage;
    return *shared;
}

void BM_StartConnectionToFirstFrame(benchmark::State& state) {
    auto& s = stage();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto session = s.start();
        if (!s.wait([&] { return !session.manager->controlStreamerModel().isFirstDisplay; })) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        s.end(session);
    }
}
// One start per repetition: the median of the twenty is the figure.
BENCHMARK(BM_StartConnectionToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_FrameFromDeviceToRenderView(benchmark::State& state) {
    auto& s = stage();
    auto session = s.start();
    if (!s.wait([&] { return !session.manager->controlStreamerModel().isFirstDisplay; })) {
        state.SkipWithError("no first frame");
        return;
    }
    StreamerWidgetContainer container(s.container);
    s.wait([&] { return container.renderView() != nullptr; });
    MetalView* view = container.renderView();
    if (!view) {
        state.SkipWithError("no render view");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const qint64 before = view->currentFrame().cacheKey();
        const auto began = std::chrono::steady_clock::now();
        s.device->publishFrame();
        while (view->currentFrame().cacheKey() == before) {
            if (std::chrono::steady_clock::now() - began > std::chrono::seconds(5)) {
                state.SkipWithError("frame never arrived");
                return;
            }
            std::this_thread::yield();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
    const auto [width, height] = s.device->pictureSize();
    state.counters["width"] = width;
    state.counters["height"] = height;
    s.end(session);
}
BENCHMARK(BM_FrameFromDeviceToRenderView)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_ScreenSwitchToItsAnswer(benchmark::State& state) {
    auto& s = stage();
    auto session = s.start();
    auto& model = session.manager->controlStreamerModel();
    if (!s.wait(
            [&] { return !model.isFirstDisplay && model.pbRpcManager().isReady() && model.screenInfos.size() == 2; })) {
        state.SkipWithError("no session with two screens");
        return;
    }
    std::vector<double> samples;
    std::vector<double> calls;
    for (auto _ : state) {
        const int32_t target = session.manager->currentScreenInfo->screenId == 1 ? 2 : 1;
        const auto began = std::chrono::steady_clock::now();
        session.manager->switchToScreen(target);
        calls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!s.wait([&] { return model.pbRpcManager().waitingCount() == 0; })) {
            state.SkipWithError("no answer");
            return;
        }
        s.loop->drain();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // The new screen's picture follows the answer; it lands before the next switch, outside the timing.
        s.device->sync();
        (void)s.loop->runUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
    std::sort(calls.begin(), calls.end());
    if (!calls.empty())
        state.counters["call_ms"] = calls[calls.size() / 2] * 1000;
    s.end(session);
}
BENCHMARK(BM_ScreenSwitchToItsAnswer)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// The binding's page with what the cursor path needs of a control page: the pointer state, the pointer over the
// input view of a key window, and the input view's cursor.
class CursorPage final : public ControlDeviceWindowing {
public:
    CursorPage(std::shared_ptr<ControlDeviceWindowBinding> binding, ControlEventView* view)
        : binding_(std::move(binding)), view_(view) {}

    [[nodiscard]] ContentPage contentPage() const override { return binding_->contentPage(); }
    void showLoading(const std::string& text, double offset) override { binding_->showLoading(text, offset); }
    void hideLoading() override { binding_->hideLoading(); }
    void updateLoadingText(const std::string& text) override { binding_->updateLoadingText(text); }
    void showToast(const std::string& text, ToastLevel level, double duration, double offset) override {
        binding_->showToast(text, level, duration, offset);
    }
    void close() override {}
    [[nodiscard]] StreamerViewContainer* renderContainer() override { return binding_->renderContainer(); }
    [[nodiscard]] std::optional<Size> renderContainerSize() const override { return binding_->renderContainerSize(); }
    [[nodiscard]] std::optional<Size> renderViewSize() const override { return binding_->renderViewSize(); }
    void fitRenderView() override { binding_->fitRenderView(); }
    [[nodiscard]] std::optional<ConnectResolution::Screen> screen() const override { return binding_->screen(); }
    [[nodiscard]] int localScreenCount() const override { return binding_->localScreenCount(); }
    [[nodiscard]] InputManager* inputManager() override { return nullptr; }
    [[nodiscard]] LocalMouse* localMouse() override { return &mouse_; }
    [[nodiscard]] bool pointerOverInputView() const override { return true; }
    [[nodiscard]] bool isKeyWindow() const override { return true; }
    void setInputViewCursor(const LocalCursor& cursor) override { view_->setCursorType(cursor); }

    void nudgePointer() override { binding_->nudgePointer(); }
    void showCriticalAlert(const std::string& text) override { binding_->showCriticalAlert(text); }
    [[nodiscard]] RoomKind roomKind() const override { return binding_->roomKind(); }
    [[nodiscard]] std::optional<Size> inputViewSize() const override { return binding_->inputViewSize(); }
    void showTitleBar() override { binding_->showTitleBar(); }
    void resetKeyboard() override { binding_->resetKeyboard(); }
    void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) override { binding_->bindStatistics(model, showNetDetail); }
    void refreshScreenTabs() override { binding_->refreshScreenTabs(); }
    void updateTitleBarTabs() override { binding_->updateTitleBarTabs(); }
    [[nodiscard]] std::pair<int, int> screenTabCounts() const override { return binding_->screenTabCounts(); }
    void gamePadConnectToAll() override { binding_->gamePadConnectToAll(); }
    void disconnectAllGamePads() override { binding_->disconnectAllGamePads(); }
    void receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) override { binding_->receiveHaptic(index, leftMotor, rightMotor); }
    void setScaleLowVersion(bool lowVersion) override { binding_->setScaleLowVersion(lowVersion); }
    void setLocalMouseResolutionSize(Size size) override { binding_->setLocalMouseResolutionSize(size); }
    void autoUnlockDevice() override { binding_->autoUnlockDevice(); }
    void showUnlockBarOrGuide() override { binding_->showUnlockBarOrGuide(); }
    void updateUnlockBar() override { binding_->updateUnlockBar(); }
    void updateScreenForMenu() override { binding_->updateScreenForMenu(); }
    void updateResolutionForMenu() override { binding_->updateResolutionForMenu(); }
    void updateFrameQualityForMenu(std::optional<int> quality) override { binding_->updateFrameQualityForMenu(quality); }
    void updateWindowSizeIfNeed() override { binding_->updateWindowSizeIfNeed(); }
    void refreshOpenMenu() override { binding_->refreshOpenMenu(); }
    void showSilentUpgradeLoading(bool show) override { binding_->showSilentUpgradeLoading(show); }
    void updateSilentUpgradeLoadingText(const std::string& text) override { binding_->updateSilentUpgradeLoadingText(text); }
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) override { binding_->updateSilentUpgradeLoadingCountDownText(seconds); }
    void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) override { binding_->updateSilentUpgradeLoadingResult(result); }
    [[nodiscard]] std::optional<std::string> getSilentUpgradeLoadingResultText() const override { return binding_->getSilentUpgradeLoadingResultText(); }
    [[nodiscard]] bool isRecordTipButtonVisible() const override { return binding_->isRecordTipButtonVisible(); }
    [[nodiscard]] bool isRecordTipViewVisible() const override { return binding_->isRecordTipViewVisible(); }
    void hideRecordTip() override { binding_->hideRecordTip(); }
    void showRecordTip(const std::string& iconName, const std::string& sentence) override { binding_->showRecordTip(iconName, sentence); }
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> later, std::function<void()> closed) override {
        return binding_->addTriggerUpgradeTopToast(std::move(later), std::move(closed));
    }
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string& confirm,
                                 const std::string& cancel, std::function<void(bool)> chosen) override {
        binding_->showTriggerUpgradeAlert(title, message, confirm, cancel, std::move(chosen));
    }

    [[nodiscard]] std::function<void()> showWarningSheet(const std::string& message, const std::string& informative,
                                                         const std::string& iconName, const std::string& firstButton,
                                                         const std::string& secondButton, SheetEnded ended) override {
        return binding_->showWarningSheet(message, informative, iconName, firstButton, secondButton, std::move(ended));
    }
    void configTitleBarTabs(std::int32_t selectedId,
                            const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) override {
        binding_->configTitleBarTabs(selectedId, screens);
    }
private:
    std::shared_ptr<ControlDeviceWindowBinding> binding_;
    ControlEventView* view_;
    LocalMouse mouse_;
};

std::string pngCursor(QColor colour) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void BM_CursorShapeToInputView(benchmark::State& state) {
    auto& s = stage();
    ControlEventView::installImageSizeReader();
    auto* view = new ControlEventView(s.page->view());
    view->setGeometry(0, 40, 1280, 720);
    view->show();
    auto page = std::make_shared<CursorPage>(s.binding, view);
    auto session = s.start(page);
    if (!s.wait([&] { return !session.manager->controlStreamerModel().isFirstDisplay; })) {
        state.SkipWithError("no first frame");
        return;
    }
    const std::string images[] = {pngCursor(Qt::red), pngCursor(Qt::blue)};
    std::vector<double> samples;
    size_t next = 0;
    for (auto _ : state) {
        VexoPb_CursorShape shape;
        shape.set_byte_value(images[next++ % 2]);
        shape.set_width(64);
        shape.set_height(64);
        shape.set_pos_x(32);
        shape.set_pos_y(32);
        const qint64 before = view->cursor().pixmap().cacheKey();
        const auto began = std::chrono::steady_clock::now();
        s.device->sendCursorShape(shape);
        if (!s.wait([&] { return view->cursor().pixmap().cacheKey() != before; })) {
            state.SkipWithError("the cursor never changed");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
    s.end(session);
    delete view;
}
BENCHMARK(BM_CursorShapeToInputView)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::_Exit(0);
}
