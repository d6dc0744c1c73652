/*
 * Carries the updater from launch to exit: arguments become `appArgs`, an identity and an event
 * library configuration, and termination gives pending events a short time to leave. `initMorvith`
 * links the two ends, as it is set only when a "host" argument was found and decides whether
 * quitting has to wait. The event library, logging set-up and final signal are reached through
 * `services_`, where an empty function is skipped. One shared instance is kept under a mutex.
 */
#include "updater/AppDelegate.h"

#include "Common/Common/StatisticsEvent/MorvithSignPlugin.h"
#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "updater/AppInfo.h"
#include "updater/Common/API.h"
#include "updater/Common/StatisticsEvent.h"
#include "updater/UpdaterArguments.h"

#include <atomic>
#include <mutex>

namespace VelkorUpdater {

namespace {

std::mutex gSharedMutex;
std::shared_ptr<AppDelegate> gShared;

} // namespace

AppDelegate::AppDelegate(AppDelegateServices services) : services_(std::move(services)) {}

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    std::lock_guard lock(gSharedMutex);
    // The caller gets its own reference, so the delegate outlives a later setShared(nullptr) for
    // as long as it is held.
    return gShared;
}

void AppDelegate::setShared(std::shared_ptr<AppDelegate> delegate) {
    std::lock_guard lock(gSharedMutex);
    gShared = std::move(delegate);
}

void AppDelegate::setupApp(const std::vector<std::string>& arguments) {
    const UpdaterArguments parsed = UpdaterArguments::parse(arguments);
    appArgs = parsed.pairs;
    // The pairs stay in `appArgs`, but neither the identity nor the event library is touched, so
    // this call does not make quitting wait.
    if (!parsed.complete)
        return;
    takeIdentity();
    Log::info("更新程序参数: " + UpdaterArguments::logText(appArgs));
    configMorvithSDK();
}

void AppDelegate::takeIdentity() {
    // Both keys name the same file; it is read once and is gone afterwards.
    auto found = appArgs.find("userID");
    if (found == appArgs.end() || found->second.empty())
        return;
    // take() deletes a file it has read, so a second call with the same argument would find
    // nothing and empty `identity`.
    identity = IdentityFile::take(found->second, services_.identityFolder);
}

void AppDelegate::configMorvithSDK() {
    auto host = appArgs.find("host");
    if (host == appArgs.end()) {
        Log::error("初始化数据上报失败");
        return;
    }
    initMorvith = true;
    auto config = std::make_shared<Morvith::MorvithConfig>();
    config->setGetRequestHeader([] { return std::optional(API::commonHeaders()); });
    config->setVantorURL(host->second);
    config->setPath(kEventPath);
    config->setRequestPlugins({std::make_shared<MorvithSignPlugin>()});
    config->logCapacity = 1;
    config->retryTimeInterval = 2.0;
    Log::info("EventPath:" + config->path());
    Log::info("EventURL:" + config->vantorURL());
    if (services_.setupEventLibrary)
        services_.setupEventLibrary(config);
}

void AppDelegate::applicationDidFinishLaunching() {
    if (services_.selectLightAppearance)
        services_.selectLightAppearance();
    if (services_.setUpLogging)
        services_.setUpLogging();
    (void)AppInfo::localIsSameProductLine();
    // The saved channel is asked for before channel(), which may write its own choice into the
    // preferences; in the other order, a first read would report that new value as if it had been
    // there already.
    Log::info("Channel-PackageChannel:" + AppInfo::packageChannel().value_or(""));
    Log::info("Channel-SaveChannel:" + AppInfo::savedChannel().value_or(""));
    Log::info("Channel-Last:" + AppInfo::channel());
    Log::info("Productline:" + std::string(rawValue(AppInfo::productLine())));
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate(std::function<void()> reply) {
    if (!initMorvith)
        return TerminateReply::now;
    if (!updateFinished)
        DataEvent("update_stop");
    // The flush and the one-second wait race; the first answer ends the wait, later ones do nothing.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The timer and the flush each get a copy of this closure, and the shared flag outlives the
    // call. Say the flush ends after 0.3 seconds: exchange() returns false and `reply` runs; at
    // 1.0 second it returns true and nothing happens. The hop to the main queue keeps `reply`
    // there even if the flush completes on another thread.
    auto answer = [answered, reply = std::move(reply)] {
        DispatchQueue::main().async([answered, reply] {
            if (!answered->exchange(true) && reply)
                reply();
        });
    };
    // Set whether or not a flush service exists, so a flush that is missing or never completes
    // does not hold up the reply.
    DispatchQueue::main().asyncAfter(kTerminateWaitSeconds, answer);
    if (services_.flushEventLibrary)
        services_.flushEventLibrary(answer);
    return TerminateReply::later;
}

void AppDelegate::applicationWillTerminate() {
    // The event library's crash monitor catches it and stores what is still pending before the process ends.
    if (services_.raiseTerminationSignal)
        services_.raiseTerminationSignal();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows,
                                                const std::function<void()>& bringFirstWindowForward) {
    if (!hasVisibleWindows && bringFirstWindowForward)
        bringFirstWindowForward();
    return !hasVisibleWindows;
}

} // namespace VelkorUpdater
