#pragma once

#include "MorvithSDK/MorvithConfig.h"
#include "updater/Common/IdentityFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VelkorUpdater {

// What the delegate reaches outside itself; the program wires the real ones, tests record calls.
struct AppDelegateServices {
    std::function<void()> setUpLogging;
    std::function<void()> selectLightAppearance;
    std::function<void(std::shared_ptr<Morvith::MorvithConfig>)> setupEventLibrary;
    // Calls the completion once everything pending is handed over, from any thread.
    std::function<void(std::function<void()>)> flushEventLibrary;
    std::function<void()> raiseTerminationSignal;
    // The folder the program writes the identity file into.
    std::filesystem::path identityFolder;
};

// The updater's application delegate: the launch arguments, the event library's set-up from "host", and the
// order of termination.
class AppDelegate final {
public:
    enum class TerminateReply { now, later };

    static constexpr const char* kEventPath = "/api/v1/event/report/batch";
    static constexpr double kTerminateWaitSeconds = 1.0;

    explicit AppDelegate(AppDelegateServices services);

    [[nodiscard]] static std::shared_ptr<AppDelegate> shared();
    static void setShared(std::shared_ptr<AppDelegate> delegate);

    std::map<std::string, std::string> appArgs;
    bool updateFinished = false;
    bool initMorvith = false;
    // The ids of the identity file named by "userID", once read.
    std::optional<UpdaterIdentity> identity;

    // Reads the whole argument vector (the program path first) into appArgs, logs it and sets the event library
    // up; a last key without a value stops it before the log line.
    void setupApp(const std::vector<std::string>& arguments);
    void configMorvithSDK();

    void applicationDidFinishLaunching();
    // `reply` lets the termination go on; it is called on the main queue, once, for a terminate-later answer.
    TerminateReply applicationShouldTerminate(std::function<void()> reply);
    void applicationWillTerminate();
    // True when it had to bring the first window forward.
    bool applicationShouldHandleReopen(bool hasVisibleWindows, const std::function<void()>& bringFirstWindowForward);
    [[nodiscard]] bool applicationSupportsSecureRestorableState() const { return true; }

private:
    void takeIdentity();

    AppDelegateServices services_;
};

} // namespace VelkorUpdater
