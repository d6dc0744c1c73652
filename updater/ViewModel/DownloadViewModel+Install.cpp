/*
 * Checks the downloaded package's digest, installs it and starts the installed program. The slow
 * work runs on installQueue_, and its InstallOutcome is handed to installEnded on the main queue,
 * where the model's state changes. Meanwhile a timer moves the percentage on. After a success,
 * relaunch starts the program; relaunchEnded then either removes the previous installation and
 * finishes, or rolls back and reports a failure.
 */
#include "Common/Log/Log.h"
#include "updater/Common/StatisticsEvent.h"
#include "updater/ViewModel/DownloadViewModel.h"

namespace fs = std::filesystem;

namespace VelkorUpdater {

// Carries the result from the install queue to the main queue by value. The default kind is
// installed, so an install that returns no failure leaves the outcome as it is and counts as a
// success.
struct DownloadViewModel::InstallOutcome {
    enum class Kind { installed, digestUnreadable, digestMismatch, installFailed };
    Kind kind = Kind::installed;
    std::string text;
    std::optional<std::filesystem::path> unwritableFolder = std::nullopt;
    int cause = 0;
};

void DownloadViewModel::installPackage() {
    if (ending_)
        return;
    // Cleared for a retry, so that a later failure without a folder does not show the folder of an
    // earlier one.
    unwritableFolder.reset();
    unwritableCause = 0;
    DataEvent("install_update_start");
    if (!packagePath)
        return;
    startInstallTimer();

    const auto target = installation();
    // Stays null when no installation can be resolved. The job still checks the digest first, so a
    // bad package is reported ahead of the missing installation.
    installer_ = target ? std::make_shared<PackageInstaller>(*target, services_.system, services_.observer) : nullptr;
    std::weak_ptr<DownloadViewModel> weak = weak_from_this();
    // The job gets copies of what it needs and does not read the model from the queue's thread. It
    // runs to its end even if the model goes away; only the report is dropped then.
    installQueue_.async([weak, installer = installer_, package = *packagePath, expected = md5,
                         observer = services_.observer, folder = services_.downloadFolder] {
        if (observer)
            observer(InstallStep::digest);
        InstallOutcome outcome;
        const auto digest = md5Hash(package);
        if (!digest) {
            outcome = {InstallOutcome::Kind::digestUnreadable, "md5校验失败"};
        } else if (*digest != expected) {
            outcome = {InstallOutcome::Kind::digestMismatch,
                       "安装包md5校验不符 ,本地md5:" + *digest + ",远端md5:" + expected};
        } else if (!installer) {
            outcome = {InstallOutcome::Kind::installFailed, std::string(kNotOwnInstallation)};
        } else {
            Log::info("进度-安装文件-目录路径-" + folder.string());
            Log::info("进度-安装文件-压缩包路径-" + package.string());
            if (auto failure = installer->install(package)) {
                Log::error("安装更新失败-" + failure->detail);
                outcome = {InstallOutcome::Kind::installFailed, std::string(failure->shortText),
                           failure->unwritableFolder, failure->cause};
            }
        }
        // The observed values drive widgets, so the outcome is applied on the main queue.
        DispatchQueue::main().async([weak, outcome] {
            if (auto self = weak.lock())
                self->installEnded(outcome);
        });
    });
}

void DownloadViewModel::startInstallTimer() {
    std::weak_ptr<DownloadViewModel> weak = weak_from_this();
    timer_ = Timer::scheduled(kInstallTick, true, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        const int percent = self->downloadingPercent.value();
        // The limit itself still passes this test, so the creeping value can end at
        // kInstallCreepLimit + 1, where the next tick stops the timer.
        if (self->updaterStatus.value() != UpdaterStatus::installing || percent > kInstallCreepLimit) {
            self->stopInstallTimer();
            return;
        }
        Log::info("进度-安装进度-" + std::to_string(percent));
        self->downloadingPercent = percent + 1;
    });
}

void DownloadViewModel::stopInstallTimer() {
    if (timer_)
        timer_->invalidate();
}

void DownloadViewModel::installEnded(const InstallOutcome& outcome) {
    // Stopped first, so that no later tick moves the percentage once the result is shown.
    stopInstallTimer();
    switch (outcome.kind) {
    case InstallOutcome::Kind::digestUnreadable:
        Log::error(outcome.text);
        DataEvent("install_update_fail", {}, Morvith::EventError{-1, outcome.text, std::nullopt});
        installFailed();
        return;
    case InstallOutcome::Kind::digestMismatch:
        Log::error(outcome.text);
        DataEvent("install_update_fail", {}, Morvith::EventError{-2, outcome.text, std::nullopt});
        installFailed();
        return;
    case InstallOutcome::Kind::installFailed:
        Log::error("安装更新失败-" + outcome.text);
        // Both are set before installFailed changes the status, because the progress bar's
        // observer reads them at that moment.
        unwritableFolder = outcome.unwritableFolder;
        unwritableCause = outcome.cause;
        installFailed();
        return;
    case InstallOutcome::Kind::installed:
        break;
    }
    downloadingPercent = 100;
    updaterStatus = UpdaterStatus::complete;
    DataEvent("install_update_success");
    Log::info("更新成功: install Log");
    std::weak_ptr<DownloadViewModel> weak = weak_from_this();
    // The model is held weakly during the delay; if it is gone by then, the program is not
    // started.
    DispatchQueue::main().asyncAfter(kRelaunchDelay, [weak] {
        Log::info("进度-安装文件-打开应用");
        if (auto self = weak.lock())
            self->relaunch();
    });
}

void DownloadViewModel::relaunch() {
    notify(InstallStep::relaunch);
    std::weak_ptr<DownloadViewModel> weak = weak_from_this();
    startApp([weak](bool started) {
        if (auto self = weak.lock())
            self->relaunchEnded(started);
    });
}

void DownloadViewModel::startApp(std::function<void(bool)> result) {
    // Answers at once through the same callback, so relaunchEnded treats it like a start that
    // failed.
    if (!installer_ || !services_.workspace) {
        result(false);
        return;
    }
    const fs::path target = installer_->installation().program();
    Log::info("进度-打开应用-打开地址-" + target.string());
    // Activated, not hidden, no new instance and no arguments: the program starts as the user would start it.
    const WorkspaceOpenConfiguration configuration;
    services_.workspace->openApplication(
        target, configuration, [result = std::move(result)](std::optional<int> processID, std::optional<Error> error) {
            // Success takes both a process ID and no error; an ID that comes with an error counts
            // as a failure.
            const bool started = processID.has_value() && !error;
            // Brings the workspace's answer to the main queue before relaunchEnded touches the
            // model's state.
            DispatchQueue::main().async([result, started, error] {
                if (started)
                    Log::error("安装更新成功-打开应用成功");
                else
                    Log::error("安装更新失败-打开应用失败-" + (error ? error->description() : std::string("nil")));
                result(started);
            });
        });
}

void DownloadViewModel::relaunchEnded(bool started) {
    if (started) {
        // The replaced installation was kept only to go back to if the new program did not start.
        std::weak_ptr<DownloadViewModel> weak = weak_from_this();
        // The removal runs on the install queue to keep the main queue free, and finishUpdate is
        // called only after it. The captured installer lives until the removal is done, even
        // without the model.
        installQueue_.async([weak, installer = installer_] {
            if (installer)
                installer->removePrevious();
            DispatchQueue::main().async([weak] {
                auto self = weak.lock();
                if (self && self->services_.finishUpdate)
                    self->services_.finishUpdate();
            });
        });
        return;
    }
    // The new program does not run: the installation it replaced goes back in place.
    if (installer_) {
        // A refused rollback is logged, and the status still becomes installError below.
        if (auto refused = installer_->rollback())
            Log::error("安装更新失败-恢复旧版本失败-" + refused->description());
    }
    Log::error("安装更新失败-打开应用失败");
    installFailed();
}

} // namespace VelkorUpdater
