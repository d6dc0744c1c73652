#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppDock.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/SystemCrashMonitor.h"

#include <chrono>
#include <future>
#include <utility>
#include <vector>

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate() {
    willTerminal = true;
    if (services_.stopRawPointerInput)
        services_.stopRawPointerInput();

    std::weak_ptr<AppDelegate> owner = weak_from_this();
    // Never cancelled: whichever answer comes first ends the program.
    const auto fallback = [owner] {
        if (auto delegate = owner.lock())
            delegate->replyToTerminate("reply terminate true with time out");
    };
    if (!controlWindowController.empty()) {
        Log::info("ShouldTerminateLater");
        const auto sessions = controlWindowController;
        for (const auto& controller : sessions) {
            if (controller)
                controller->close();
        }
        DispatchQueue::main().asyncAfter(2.0, fallback);
        releaseStreamerOnceSessionsClosed();
    } else {
        DispatchQueue::main().asyncAfter(2.0, fallback);
        releaseStreamerWhenTerminal();
        Log::info("ShouldTerminateLater with out close controlWindow");
    }
    return TerminateReply::later;
}

void AppDelegate::releaseStreamerOnceSessionsClosed() {
    if (streamerReleaseStarted_ || terminateReplied_)
        return;
    if (controlWindowController.empty()) {
        releaseStreamerWhenTerminal();
        return;
    }
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    DispatchQueue::main().asyncAfter(kSessionsClosedCheckInterval, [owner] {
        if (auto delegate = owner.lock())
            delegate->releaseStreamerOnceSessionsClosed();
    });
}

void AppDelegate::releaseStreamerWhenTerminal() {
    if (!willTerminal)
        return;
    Log::info("releaseStreamerWhenTerminal");
    // The windows that close during termination may each ask again; the engine is finalised once.
    if (streamerReleaseStarted_)
        return;
    streamerReleaseStarted_ = true;

    if (windowController && windowController->isHomeWindowController())
        windowController->disconnectHomeStreamer();
    // A quit while the launch waits for its update check: the home window built meanwhile has its room too.
    if (auto prepared = std::exchange(preparedRoot_, nullptr)) {
        prepared->disconnectHomeStreamer();
        prepared->close();
    }

    if (!terminalQueue_)
        terminalQueue_ =
            std::make_unique<DispatchQueue>("com.streamer.terminalQueue", DispatchQueue::Attributes::concurrent);
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    auto deleteSelf = services_.engine.deleteSelf;
    // The engine may take its time to finish: the main thread keeps running meanwhile, and the 2 s answer stays
    // possible.
    terminalQueue_->async([owner, deleteSelf, returned = engineReleaseReturned_] {
        const std::uint64_t result = deleteSelf ? deleteSelf() : 0;
        returned->store(true);
        Log::info("Streamer-releaseStreamerWhenTerminal finished:" + std::to_string(result));
        DispatchQueue::main().async([owner] {
            if (auto delegate = owner.lock())
                delegate->replyToTerminate("Streamer-reply terminate true");
        });
    });
}

void AppDelegate::replyToTerminate(const char* logLine) {
    if (terminateReplied_)
        return;
    terminateReplied_ = true;
    Log::info(logLine);
    // A file-transfer window closes as at the user's close, without its question about running transfers: its
    // list is stored and the transfers resume at the next start. Nothing the window asks may hold the quit.
    const auto transfers = fileWindowController;
    for (const auto& controller : transfers) {
        if (controller)
            controller->close();
    }
    application_->replyToApplicationShouldTerminate(true);
}

void AppDelegate::applicationWillTerminate() {
    // What the crash monitor would run on a fatal signal: a session the 2 s answer cut short leaves its room here.
    SystemCrashMonitor::runCleanUps();
    // A display gone without asking closes no window: what their close stores (the transfer list with its resume
    // points, the paths) is stored here, before the stores are written out below.
    const auto transfers = fileWindowController;
    for (const auto& controller : transfers)
        if (controller)
            controller->keepStateWithoutClosing();
    waitForBackgroundWork();
    abandonUnfinishedEngineRelease();
    // Persisting through the libraries' own calls keeps the exit status 0; their signal hooks stay for faults.
    if (services_.persistBeforeExit)
        services_.persistBeforeExit();
    Log::flush();
}

void AppDelegate::waitForBackgroundWork() const {
    // Work on the shared workers (wallpaper blurs, picture decoding) draws with the toolkit, which goes away with
    // the program; a task that hangs must not keep the program from ending, though.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    DispatchQueue::global().barrierAsync([finished] { finished->set_value(); });
    if (done.wait_for(std::chrono::duration<double>(backgroundWorkGrace)) != std::future_status::ready)
        Log::warning("Quit: background work still running");
}

void AppDelegate::abandonUnfinishedEngineRelease() {
    if (!terminalQueue_ || engineReleaseReturned_->load())
        return;
    Log::warning("Quit: the engine's release has not returned");
    // Destroying the queue would join its thread, which waits on the engine: the 2 s answer has already let the
    // termination go on, so the queue is kept, never joined, and ends with the process.
    static auto* abandoned = new std::vector<std::unique_ptr<DispatchQueue>>();
    abandoned->push_back(std::move(terminalQueue_));
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    const bool answer = services_.keyValueStorage && services_.keyValueStorage->closeImmediately.get() && !startUp;
    Log::info(std::string("ShouldTerminateAfterLastWindowClosed:") + (answer ? "true" : "false"));
    return answer;
}

void AppDelegate::applicationWillResignActive() {
    Log::info("applicationWillResignActive");
    const auto sessions = controlWindowController;
    for (const auto& controller : sessions) {
        if (controller)
            controller->releaseAllKey();
    }
}

void AppDelegate::applicationWillBecomeActive() {
    dock_->isAppFromBackgroundToFront = true;
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    DispatchQueue::main().asyncAfter(0.2, [owner] {
        if (auto delegate = owner.lock())
            delegate->dock().isAppFromBackgroundToFront = false;
    });
}

std::shared_ptr<Menu> AppDelegate::applicationDockMenu() {
    return dock_->dockMenu();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    return dock_->applicationShouldHandleReopen(hasVisibleWindows);
}
