#pragma once

#include "AppDelegate/AppDelegateServices.h"
#include "AppDelegate/ShellApplication.h"
#include "Common/Common/ProgramContext.h"
#include "Common/Common/ShellWindow.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/Room/TriggerUploadLogRespon.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Promise.h"
#include "Platform/Timer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AppDock;

// The application delegate: the launch sequence, the registry of open windows, the menus, the update check, the
// library set-up, the log upload and the termination. One instance per process, used on the main thread; the
// toolkit layer forwards the application's callbacks to it.
class AppDelegate final : public ProgramContext, public std::enable_shared_from_this<AppDelegate> {
public:
    enum class TerminateReply { now, cancel, later };

    // Failures of starting the updater.
    struct CheckUpdateError {
        static constexpr std::string_view domain = "AppDelegate.CheckUpdateError";
        enum Code : int { openUpdaterError = 1, pathError = 2 };
        [[nodiscard]] static Error make(Code code, const std::optional<Error>& underlying = std::nullopt);
    };

    struct FeedbackLogFile {
        std::string showName;
        std::filesystem::path fileURL;
        // Held by whatever still has to read an archive made for this request; the archive goes with the last.
        std::shared_ptr<const void> archive;
    };

    AppDelegate(std::shared_ptr<ShellApplication> application, AppDelegateServices services);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The delegate of the running program, once the program has made one.
    [[nodiscard]] static std::shared_ptr<AppDelegate> shared();
    static void setShared(std::shared_ptr<AppDelegate> delegate);

    // State.
    std::string logPath;
    std::string streamerLogPath;
    std::string controlledLogPath;
    std::string streamerConfigPath;
    std::optional<DeviceModel> currentDeviceInfo;
    std::shared_ptr<StatusItem> statusItem;
    // The main menu as installed; windows with a menu bar draw it.
    std::shared_ptr<Menu> mainMenu;
    std::unique_ptr<Timer> timer;
    std::unique_ptr<Timer> onLineTimer;
    std::optional<double> onLineTimestamp;
    std::shared_ptr<ShellWindowController> windowController;
    std::vector<std::shared_ptr<ControlWindowControllerRef>> controlWindowController;
    // Closes the first open control window whose session is with this device; false when there is none.
    bool closeControlWindow(const std::string& deviceId);
    std::vector<std::shared_ptr<FileWindowControllerRef>> fileWindowController;
    std::vector<std::shared_ptr<ShellWindowController>> messageCenterWindowController;
    std::vector<std::shared_ptr<ShellWindowController>> pasteFileProcessWindowController;
    std::vector<std::shared_ptr<ShellWindowController>> customWindowControllers;
    bool willTerminal = false;
    bool startUp = false;
    std::optional<std::string> uploadLogEventCollectId;

    // Written where an upload starts, read where it ends: both may be worker threads.
    [[nodiscard]] std::optional<TriggerUploadLogRespon> uploadLogEventTriggerModel() const;
    void setUploadLogEventTriggerModel(std::optional<TriggerUploadLogRespon> model);

    [[nodiscard]] ShellApplication& application() { return *application_; }
    [[nodiscard]] const AppDelegateServices& services() const { return services_; }
    [[nodiscard]] AppDock& dock();
    // The window of the root controller; nothing when it has none.
    [[nodiscard]] ShellWindow* mainWindow() const;

    // Launch.
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching(const std::vector<std::string>& arguments);
    void initStreamer();
    void initDevice();
    void reportLaunchEvents();
    // The stored masked phone number as the launch re-masks it: the same text when it stays, nothing when the
    // stored number is to be cleared.
    [[nodiscard]] static std::optional<std::string> remaskedPhoneNumber(const std::string& phoneNumber);
    [[nodiscard]] static bool hasStartupArgument(const std::vector<std::string>& arguments);

    // Library set-up.
    void setupThirdParty();
    void setupEventReporter();
    void setupCrashReporter();
    void setupFeedback();
    void setupUpdaterNotificationListener();
    void checkActiveHeartbeat();
    void handleUpdaterTrackerEvent(const DistributedNotification& notification);
    [[nodiscard]] static bool isValidTrackerEventName(std::string_view name);

    // What an updater notification's user information says.
    struct UpdaterTrackerEvent {
        enum class Outcome { event, noUserInfo, noEventName, invalidEventName };
        Outcome outcome = Outcome::noUserInfo;
        std::string eventName;
        ShellEventMap params;
        // The parameters as printed for the log.
        std::string printedParams = "{}";
    };
    [[nodiscard]] static UpdaterTrackerEvent parseUpdaterTrackerEvent(const std::optional<std::string>& userInfoJSON);

    // What the modules ask of the program.
    [[nodiscard]] std::shared_ptr<Workspace> workspace() const override { return services_.workspace; }
    void disconnectHomeStreamer() override;
    void setCrashReportUser(const std::string& userId) override;
    void setUploadLogEventCollectId(std::optional<std::string> collectId) override;
    [[nodiscard]] std::shared_ptr<ShellWindowController> rootWindowController() const override {
        return windowController;
    }
    [[nodiscard]] bool hasControlWindows() const override { return !controlWindowController.empty(); }
    [[nodiscard]] bool hasStatusArea() const override { return statusItem && statusItem->isAvailable(); }
    [[nodiscard]] std::vector<std::shared_ptr<ControlWindowControllerRef>> controlWindowControllers() const override {
        return controlWindowController;
    }
    [[nodiscard]] std::vector<ShellWindow*> windows() const override { return application_->windows(); }
    void terminate() override { application_->terminate(); }

    // Windows.
    void addCustomWindowController(const std::shared_ptr<ShellWindowController>& controller);
    void removeCustomWindowController(const ShellWindowController* controller);
    [[nodiscard]] bool hasOpenUserWindows() const;
    void closeAllUserWindows(std::function<void()> completion) override;
    void checkWindowsClosedAndCallback(std::function<void()> completion, int retryCount);
    void setupRootWindow(bool show) override;
    // Builds ahead, hidden, the root window that setupRootWindow would build now, with what it draws and measures;
    // setupRootWindow then takes it, or drops it unseen when the sign-in state has changed meanwhile. Only while
    // there is no root window yet: the launch's, while it waits for its update check.
    void prepareRootWindow();
    void showWindows(bool onlyMain);
    void update(bool forStart);
    // Where the desktop has no status area, a program that waits with no window on screen (started at login,
    // hidden, the updater running) keeps its main window minimised: the desktop's task list is its way back.
    void keepMainWindowReachable();
    // Where the desktop has no status area, the user's close of the sign-in window minimises it unless the close
    // ends the program.
    [[nodiscard]] bool minimizesRootWindowInsteadOfClosing() const;

    // Menus.
    void setupMainMenu();
    void setupStatusItem();
    // The status menu's command.
    void showWindow();
    // The status menu: the Dock's items, then show-window and quit.
    [[nodiscard]] std::shared_ptr<Menu> makeStatusMenu();
    // The about and settings commands: bring forward the window of that controller class, or make one.
    void openAutoManagedWindow(const std::string& typeName) override;

    // Update.
    [[nodiscard]] Promise<bool> checkUpdate();
    void launchUpdater(const CheckUpdateResponse& reply, const Resolver<bool>& resolver);
    // Where the updater program is looked for; nothing when the program's path is unknown.
    [[nodiscard]] std::optional<std::filesystem::path> updaterPath() const;

    // Application callbacks.
    TerminateReply applicationShouldTerminate();
    void applicationWillTerminate();
    // How long quitting waits, in seconds, for work still running on the shared workers.
    double backgroundWorkGrace = 2.0;
    bool applicationShouldTerminateAfterLastWindowClosed();
    void applicationWillResignActive();
    void applicationWillBecomeActive();
    [[nodiscard]] std::shared_ptr<Menu> applicationDockMenu();
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void releaseStreamerWhenTerminal();

    // Log upload and the feedback library's data source.
    void uploadLogFiles(const TriggerUploadLogRespon& trigger);
    void feedbackResponseToken(std::function<void(std::optional<std::string>, std::optional<Error>)> answer);
    void feedbackDidStartUploadLogFileModels(std::function<void(std::vector<FeedbackLogFile>)> completion);
    // The jump address of an uploaded archive.
    [[nodiscard]] static std::string logJumpURL(const std::string& baseURL, const std::string& storedURL);

    // The folder the upload archives are written to; empty without a program data folder.
    [[nodiscard]] std::filesystem::path uploadLogFolder() const;

    // How often a quit with control windows open checks whether they have all gone, in seconds.
    static constexpr double kSessionsClosedCheckInterval = 0.05;

private:
    void replyToTerminate(const char* logLine);
    // Whether the root window for the current sign-in state is the home window.
    [[nodiscard]] bool buildsHomeWindow() const;
    [[nodiscard]] std::shared_ptr<ShellWindowController> makeRootWindowController() const;
    // Releases the engine as soon as every control window has left its list, so a quit does not wait out the 2 s
    // answer when the sessions ended sooner.
    void releaseStreamerOnceSessionsClosed();
    void waitForBackgroundWork() const;
    // Lets the process end without joining an engine release that has not returned.
    void abandonUnfinishedEngineRelease();
    // The ticks of `timer` and `onLineTimer`, also run once when this computer's registration succeeds.
    void heartBeatTick() const;
    void startUploadArchive(const DravinResponse& reply, const TriggerUploadLogRespon& trigger);
    [[nodiscard]] std::optional<std::string> writeUpdaterIdentity(const std::string& userID,
                                                                  const std::string& deviceID) const;
    void dataEvent(const std::string& eventId, const ShellEventParams& params = {},
                   const std::optional<Error>& error = std::nullopt) const;
    void report(const std::string& eventId, const ShellEventParams& params = {}) const;

    std::shared_ptr<ShellApplication> application_;
    AppDelegateServices services_;
    std::unique_ptr<AppDock> dock_;
    std::unique_ptr<DispatchQueue> terminalQueue_;
    // The process the last update request opened the updater as.
    std::optional<int> updaterProcessID_;
    // The root window built ahead, and whether it is the home window.
    std::shared_ptr<ShellWindowController> preparedRoot_;
    bool preparedRootIsHome_ = false;
    std::shared_ptr<std::atomic<bool>> engineReleaseReturned_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<DistributedNotificationCenter::Observation> updaterObservation_;
    bool terminateReplied_ = false;
    bool streamerReleaseStarted_ = false;
    mutable std::mutex triggerMutex_;
    std::optional<TriggerUploadLogRespon> uploadLogEventTriggerModel_;
};
