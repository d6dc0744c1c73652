#pragma once

#include "Bridge/StreamerViewContainer.h"
#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Proto/PbSequenceStamper.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A render view's container that only counts.
class CountingContainer final : public StreamerViewContainer {
public:
    int placed = 0;
    int released = 0;
    void* placeRenderView(uint32_t) override {
        ++placed;
        return &placed;
    }
    bool releaseRenderView() override {
        ++released;
        return true;
    }
    bool setRenderTransform(float, float, float, float, float, float) override { return true; }
};

// The window as a session sees it, writing down what it is asked to do. Toasts can be dropped as the toast kit
// drops one while another shows.
class RecordingWindow final : public ControlDeviceWindowing {
public:
    ContentPage page = ContentPage::controlPage;
    bool hasContainer = true;
    bool dropsToasts = false;
    std::optional<ConnectResolution::Screen> screenFacts = [] {
        ConnectResolution::Screen screen;
        screen.facts.frame = {1920, 1080};
        screen.backingScaleFactor = 1;
        screen.maximumFramesPerSecond = 120;
        return screen;
    }();
    CountingContainer container;
    std::vector<std::string> loadings;
    std::vector<std::string> toasts;
    int hides = 0;
    int closes = 0;
    int titleBars = 0;
    int statisticsBinds = 0;

    [[nodiscard]] ContentPage contentPage() const override { return page; }
    void showLoading(const std::string& text, double) override {
        if (loadings.empty() || loadings.back() != text)
            loadings.push_back(text);
    }
    void hideLoading() override { ++hides; }
    void updateLoadingText(const std::string& text) override { showLoading(text, 0); }
    void showToast(const std::string& text, ToastLevel, double, double) override {
        if (!dropsToasts)
            toasts.push_back(text);
    }
    void close() override { ++closes; }
    [[nodiscard]] StreamerViewContainer* renderContainer() override { return hasContainer ? &container : nullptr; }
    [[nodiscard]] std::optional<Size> renderContainerSize() const override {
        return hasContainer ? std::optional(Size{1280, 720}) : std::nullopt;
    }
    [[nodiscard]] std::optional<Size> renderViewSize() const override { return std::nullopt; }
    void fitRenderView() override {}
    [[nodiscard]] std::optional<ConnectResolution::Screen> screen() const override { return screenFacts; }
    [[nodiscard]] int localScreenCount() const override { return 2; }
    [[nodiscard]] InputManager* inputManager() override { return nullptr; }
    [[nodiscard]] RoomKind roomKind() const override { return kind; }
    void showTitleBar() override { ++titleBars; }
    void bindStatistics(const ControlStateInfoModel&, bool) override { ++statisticsBinds; }

    // The control page's operations, by name in call order.
    RoomKind kind = RoomKind::control;
    std::vector<std::string> pageCalls;
    std::vector<std::optional<int>> qualities;
    std::vector<std::string> alerts;
    std::optional<Size> mouseResolution;
    std::optional<std::int32_t> tabsSelected;
    [[nodiscard]] size_t count(const std::string& call) const {
        return size_t(std::count(pageCalls.begin(), pageCalls.end(), call));
    }
    void gamePadConnectToAll() override { pageCalls.push_back("gamePadConnectToAll"); }
    void setScaleLowVersion(bool low) override { pageCalls.push_back(low ? "scaleLow" : "scaleNew"); }
    void setLocalMouseResolutionSize(Size size) override { mouseResolution = size; }
    void autoUnlockDevice() override { pageCalls.push_back("autoUnlockDevice"); }
    void showUnlockBarOrGuide() override { pageCalls.push_back("showUnlockBarOrGuide"); }
    void updateUnlockBar() override { pageCalls.push_back("updateUnlockBar"); }
    void updateFrameQualityForMenu(std::optional<int> quality) override { qualities.push_back(quality); }
    void configTitleBarTabs(std::int32_t selectedId, const std::vector<std::shared_ptr<ScreenSourceModel>>&) override {
        tabsSelected = selectedId;
    }
    void refreshOpenMenu() override { pageCalls.push_back("refreshOpenMenu"); }
    void showCriticalAlert(const std::string& text) override { alerts.push_back(text); }
    void nudgePointer() override { pageCalls.push_back("nudgePointer"); }
    bool keyWindow = false;
    [[nodiscard]] bool isKeyWindow() const override { return keyWindow; }
    std::optional<Size> inputSize;
    [[nodiscard]] std::optional<Size> inputViewSize() const override { return inputSize; }
    void resetKeyboard() override { pageCalls.push_back("resetKeyboard"); }
    void refreshScreenTabs() override { pageCalls.push_back("refreshScreenTabs"); }
    void updateTitleBarTabs() override { pageCalls.push_back("updateTitleBarTabs"); }
    std::pair<int, int> tabCounts{0, 0};
    [[nodiscard]] std::pair<int, int> screenTabCounts() const override { return tabCounts; }
    void disconnectAllGamePads() override { pageCalls.push_back("disconnectAllGamePads"); }
    std::vector<std::array<std::int64_t, 3>> haptics;
    void receiveHaptic(std::int64_t index, std::int64_t left, std::int64_t right) override {
        haptics.push_back({index, left, right});
    }
    void updateScreenForMenu() override { pageCalls.push_back("updateScreenForMenu"); }
    void updateResolutionForMenu() override { pageCalls.push_back("updateResolutionForMenu"); }
    void updateWindowSizeIfNeed() override { pageCalls.push_back("updateWindowSizeIfNeed"); }
    // Null until a test gives the page a local pointer.
    LocalMouse* mouse = nullptr;
    [[nodiscard]] LocalMouse* localMouse() override { return mouse; }
    bool pointerOverInput = false;
    [[nodiscard]] bool pointerOverInputView() const override { return pointerOverInput; }
    std::vector<LocalCursor> cursors;
    void setInputViewCursor(const LocalCursor& cursor) override { cursors.push_back(cursor); }

    // The silent-upgrade overlay.
    bool overlayShown = false;
    std::vector<std::string> overlayTexts;
    std::vector<std::optional<int>> countDowns;
    std::optional<SilentUpgradeFinishResult> overlayResult;
    void showSilentUpgradeLoading(bool show) override {
        if (show != overlayShown)
            pageCalls.push_back(show ? "showSilentUpgradeLoading" : "hideSilentUpgradeLoading");
        overlayShown = show;
        if (!show)
            overlayResult.reset();
    }
    void updateSilentUpgradeLoadingText(const std::string& text) override { overlayTexts.push_back(text); }
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) override { countDowns.push_back(seconds); }
    void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) override { overlayResult = result; }
    [[nodiscard]] std::optional<std::string> getSilentUpgradeLoadingResultText() const override {
        if (!overlayShown)
            return std::nullopt;
        return LocalizedTable::text(
            SilentUpgrade::resultTextKey(overlayResult.value_or(SilentUpgradeFinishResult::unknown)));
    }

    // The triggered upgrade's top toast and question; the test presses the buttons.
    class RecordingToast final : public TriggerUpgradeTopToast {
    public:
        std::vector<std::string> titles;
        bool removed = false;
        std::function<void()> later;
        std::function<void()> closed;
        void setTitle(const std::string& title) override { titles.push_back(title); }
        void removeFromSuperview() override { removed = true; }
        void pressLater() {
            if (later)
                later();
            removeFromSuperview();
        }
        void pressClose() {
            if (closed)
                closed();
            removeFromSuperview();
        }
    };
    std::vector<std::shared_ptr<RecordingToast>> topToasts;
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> later, std::function<void()> closed) override {
        auto toast = std::make_shared<RecordingToast>();
        toast->later = std::move(later);
        toast->closed = std::move(closed);
        topToasts.push_back(toast);
        return toast;
    }
    std::vector<std::string> upgradeQuestions;
    std::function<void(bool)> upgradeChosen;
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string&,
                                 const std::string&, std::function<void(bool)> chosen) override {
        upgradeQuestions.push_back(title + "|" + message);
        upgradeChosen = std::move(chosen);
    }

    // The quality tip's button and view.
    bool tipButtonShown = false;
    bool tipViewShown = false;
    std::vector<std::pair<std::string, std::string>> tipsShown;
    int tipHides = 0;
    [[nodiscard]] bool isRecordTipButtonVisible() const override { return tipButtonShown; }
    [[nodiscard]] bool isRecordTipViewVisible() const override { return tipViewShown; }
    void hideRecordTip() override {
        tipButtonShown = tipViewShown = false;
        ++tipHides;
    }
    void showRecordTip(const std::string& iconName, const std::string& sentence) override {
        tipButtonShown = tipViewShown = true;
        tipsShown.emplace_back(iconName, sentence);
    }
    // The open warning sheet's ending, called by the test.
    SheetEnded sheetEnded;
    int sheets = 0;
    [[nodiscard]] std::function<void()> showWarningSheet(const std::string&, const std::string&, const std::string&,
                                                         const std::string&, const std::string&,
                                                         SheetEnded ended) override {
        ++sheets;
        sheetEnded = std::move(ended);
        return [this] {
            if (auto ended = std::move(sheetEnded))
                ended(false);
        };
    }
};

// The window's input-event manager, writing down what the session asks of it.
class RecordingEvents final : public ControlEventManaging {
public:
    uint64_t handle = 0;
    bool triggerLocalCombineKey = false;
    bool macShortcut = false;
    std::vector<std::string> calls;
    std::vector<std::string> textSent;
    // Raw text, as the clipboard of an older peer gets it.
    std::vector<std::string> rawTextSent;
    PbSequenceStamper stamper;

    [[nodiscard]] uint64_t connectionHandle() const override { return handle; }
    void setConnectionHandle(uint64_t value) override { handle = value; }
    [[nodiscard]] bool isTriggerLocalCombineKey() const override { return triggerLocalCombineKey; }
    void setTriggerLocalCombineKey(bool value) override { triggerLocalCombineKey = value; }
    [[nodiscard]] bool useMacShortcut() const override { return macShortcut; }
    void setUseMacShortcut(bool value) override { macShortcut = value; }
    [[nodiscard]] VexoPb_Message makeMessage(const VexoPb_Message& which) override {
        VexoPb_Message message = which;
        stamper.stamp(message);
        return message;
    }
    std::vector<std::string> controlSent;
    int32_t sendPbControlData(std::string_view data) override {
        controlSent.emplace_back(data);
        return handle == 0 ? 22200 : 0;
    }
    int32_t sendPbTextData(std::string_view data) override {
        textSent.emplace_back(data);
        return handle == 0 ? 22200 : 0;
    }
    int32_t sendTextData(std::string_view text) override {
        rawTextSent.emplace_back(text);
        return handle == 0 ? 22200 : 0;
    }
    void startKeyboardListen() override { calls.push_back("startKeyboardListen"); }
    void stopKeyboardListen() override { calls.push_back("stopKeyboardListen"); }
    void releaseAllKey() override { calls.push_back("releaseAllKey"); }
    void stopLocalMonitor() override { calls.push_back("stopLocalMonitor"); }
    void enterGameMode(bool, bool, bool) override { calls.push_back("enterGameMode"); }
    void exitGameMode(bool, bool, bool, std::optional<Ruvane::Point>) override { calls.push_back("exitGameMode"); }
    [[nodiscard]] size_t count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
};

// What a session reported, in order.
class RecordedAnalytics final {
public:
    RecordedAnalytics() {
        ControlSessionAnalytics::setObserver([this](const ControlSessionAnalytics::Report& report) {
            std::lock_guard lock(mutex_);
            reports_.push_back(report);
        });
    }
    ~RecordedAnalytics() { ControlSessionAnalytics::setObserver(nullptr); }
    RecordedAnalytics(const RecordedAnalytics&) = delete;
    RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;

    [[nodiscard]] std::vector<ControlSessionAnalytics::Report> named(const std::string& eventId) const {
        std::lock_guard lock(mutex_);
        std::vector<ControlSessionAnalytics::Report> found;
        for (const auto& report : reports_)
            if (report.eventId == eventId)
                found.push_back(report);
        return found;
    }
    [[nodiscard]] std::vector<std::string> ids() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> all;
        for (const auto& report : reports_)
            all.push_back(report.eventId);
        return all;
    }
    // The value of a parameter as its text.
    [[nodiscard]] static std::string param(const ControlSessionAnalytics::Report& report, const std::string& key) {
        for (const auto& p : report.params)
            if (p.key.rawValue == key)
                return p.value.description();
        return "<none>";
    }

private:
    mutable std::mutex mutex_;
    std::vector<ControlSessionAnalytics::Report> reports_;
};

// The process-wide connectivity monitor, driven by the test.
inline void setNetworkUp(bool up) {
    static const std::shared_ptr<FakeNetworkPathMonitor> monitor = [] {
        auto fake = std::make_shared<FakeNetworkPathMonitor>();
        NetworkMonitor::useSharedPathMonitor(fake);
        NetworkMonitor::shared().startMonitoring();
        return fake;
    }();
    monitor->report(FakeNetworkPathMonitor::path(up ? NetworkPath::Status::satisfied : NetworkPath::Status::unsatisfied,
                                                 {NetworkInterfaceType::wiredEthernet}));
    NetworkMonitor::shared().queue().sync([] {});
}
