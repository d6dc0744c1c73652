#include "AppDelegate/AppDelegate.h"

#include "AppDelegate/AppDock.h"
#include "Common/Log/Log.h"

#include <algorithm>

namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<AppDelegate>& sharedDelegate() {
    static std::shared_ptr<AppDelegate> delegate;
    return delegate;
}

// The root controller until the first root window is built: it has no window.
class PlaceholderWindowController final : public ShellWindowController {
public:
    ShellWindow* window() const override { return nullptr; }
    std::string typeName() const override { return "BaseWindowController"; }
    void close() override {}
    void showWindow() override {}
};

std::string childPath(const std::filesystem::path& base, const char* name) {
    return base.empty() ? std::string() : (base / name).string();
}

} // namespace

Error AppDelegate::CheckUpdateError::make(Code code, const std::optional<Error>& underlying) {
    Error error(std::string(domain), code, code == openUpdaterError ? "openUpdaterError" : "pathError");
    if (underlying)
        error.setUnderlying(*underlying);
    return error;
}

AppDelegate::AppDelegate(std::shared_ptr<ShellApplication> application, AppDelegateServices services)
    : application_(std::move(application)), services_(std::move(services)), dock_(std::make_unique<AppDock>(*this)) {
    const std::filesystem::path& state =
        services_.programStateFolder.empty() ? services_.programDataFolder : services_.programStateFolder;
    const std::filesystem::path logs = state.empty() ? std::filesystem::path() : state / "Logs";
    logPath = logs.string();
    streamerLogPath = childPath(logs, "streamerLog");
    controlledLogPath = childPath(logs, "controlledLog");
    streamerConfigPath = services_.streamerConfigPath.string();
    windowController = std::make_shared<PlaceholderWindowController>();
}

AppDelegate::~AppDelegate() {
    abandonUnfinishedEngineRelease();
}

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    std::lock_guard lock(sharedMutex());
    return sharedDelegate();
}

void AppDelegate::setShared(std::shared_ptr<AppDelegate> delegate) {
    ProgramContext::install(delegate);
    std::lock_guard lock(sharedMutex());
    sharedDelegate() = std::move(delegate);
}

void AppDelegate::disconnectHomeStreamer() {
    if (windowController && windowController->isHomeWindowController())
        windowController->disconnectHomeStreamer();
}

void AppDelegate::setCrashReportUser(const std::string& userId) {
    if (services_.crashReporter)
        services_.crashReporter->setUser(userId);
}

void AppDelegate::setUploadLogEventCollectId(std::optional<std::string> collectId) {
    uploadLogEventCollectId = std::move(collectId);
}

AppDock& AppDelegate::dock() {
    return *dock_;
}

ShellWindow* AppDelegate::mainWindow() const {
    return windowController ? windowController->window() : nullptr;
}

std::optional<TriggerUploadLogRespon> AppDelegate::uploadLogEventTriggerModel() const {
    std::lock_guard lock(triggerMutex_);
    return uploadLogEventTriggerModel_;
}

void AppDelegate::setUploadLogEventTriggerModel(std::optional<TriggerUploadLogRespon> model) {
    std::lock_guard lock(triggerMutex_);
    uploadLogEventTriggerModel_ = std::move(model);
}

void AppDelegate::dataEvent(const std::string& eventId, const ShellEventParams& params,
                            const std::optional<Error>& error) const {
    if (services_.analytics.dataEvent)
        services_.analytics.dataEvent(eventId, params, error);
}

void AppDelegate::report(const std::string& eventId, const ShellEventParams& params) const {
    if (services_.analytics.report)
        services_.analytics.report(eventId, params);
}

void AppDelegate::addCustomWindowController(const std::shared_ptr<ShellWindowController>& controller) {
    if (!controller)
        return;
    // The shell wraps a controller anew each time it registers: the wrapped controller is what must be listed once.
    const void* identity = controller->controllerIdentity();
    if (std::any_of(customWindowControllers.begin(), customWindowControllers.end(),
                    [identity](const auto& entry) { return entry && entry->controllerIdentity() == identity; }))
        return;
    customWindowControllers.push_back(controller);
    Log::info("添加窗口控制器到管理数组: " + controller->typeName());
}

void AppDelegate::removeCustomWindowController(const ShellWindowController* controller) {
    auto found = std::find_if(customWindowControllers.begin(), customWindowControllers.end(),
                              [controller](const auto& entry) { return entry.get() == controller; });
    if (found == customWindowControllers.end())
        return;
    const std::string name = (*found)->typeName();
    customWindowControllers.erase(found);
    Log::info("从管理数组中移除窗口控制器: " + name);
}

bool AppDelegate::hasOpenUserWindows() const {
    if (!controlWindowController.empty() || !fileWindowController.empty() || !messageCenterWindowController.empty() ||
        !pasteFileProcessWindowController.empty())
        return true;
    const ShellWindow* main = mainWindow();
    for (ShellWindow* window : application_->windows()) {
        if (window && window != main && window->isVisible() && !isSystemWindow(*window))
            return true;
    }
    return false;
}

void AppDelegate::closeAllUserWindows(std::function<void()> completion) {
    const auto closeEvery = [](auto& list) {
        const auto snapshot = list;
        for (const auto& controller : snapshot) {
            if (controller)
                controller->close();
        }
        list.clear();
    };
    closeEvery(controlWindowController);
    closeEvery(fileWindowController);
    closeEvery(messageCenterWindowController);
    closeEvery(pasteFileProcessWindowController);
    closeEvery(customWindowControllers);

    const ShellWindow* main = mainWindow();
    for (ShellWindow* window : application_->windows()) {
        if (!window || window == main || isSystemWindow(*window))
            continue;
        Log::info("登出时关闭窗口: " + window->className() + " - " + window->title());
        window->close();
    }
    checkWindowsClosedAndCallback(std::move(completion), 0);
}

void AppDelegate::checkWindowsClosedAndCallback(std::function<void()> completion, int retryCount) {
    if (!hasOpenUserWindows()) {
        Log::info("所有用户窗口已关闭");
        if (completion)
            completion();
        return;
    }
    if (retryCount >= 30) {
        Log::warning("关闭用户窗口超时，但仍执行回调");
        if (completion)
            completion();
        return;
    }
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    DispatchQueue::main().asyncAfter(0.1, [owner, completion = std::move(completion), retryCount]() mutable {
        if (auto delegate = owner.lock())
            delegate->checkWindowsClosedAndCallback(std::move(completion), retryCount + 1);
    });
}
