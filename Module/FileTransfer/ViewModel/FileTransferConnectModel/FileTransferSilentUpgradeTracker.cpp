/*
 * Follows one silent upgrade through its steps: a matching report code arms it, the start notice
 * stamps the clock and sets off a repeating one-second timer, and the ticks report the seconds
 * left until the limit is reached. The calls must come in that order, because a start without an
 * armed report does nothing.
 */
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferSilentUpgradeTracker.h"

#include "Common/Log/Log.h"
#include "Platform/Clock.h"

#include <cmath>

FileTransferSilentUpgradeTracker::~FileTransferSilentUpgradeTracker() {
    if (timer_)
        timer_->invalidate();
}

bool FileTransferSilentUpgradeTracker::isReceiveNeedSilentUpgrade(int code) {
    // A repeated report during an armed or running upgrade is refused, so the count-down isn't
    // restarted; after a time-out the same code arms a new round.
    if (code != -6 || step_ == Step::receiveNeedSilentUpgrade || step_ == Step::sendStartSilentUpgrade)
        return false;
    step_ = Step::receiveNeedSilentUpgrade;
    return true;
}

void FileTransferSilentUpgradeTracker::haveSendStartSilentUpgrade() {
    if (step_ != Step::receiveNeedSilentUpgrade)
        return;
    step_ = Step::sendStartSilentUpgrade;
    startedAt_ = Clock::current().now();
    Log::info("文件传输log - 静默更新开始");
    if (isInProcess)
        isInProcess(true, std::nullopt);
    std::weak_ptr<bool> alive = alive_;
    // The timer's callback holds this object as a bare pointer, so it checks the alive_ token
    // before touching it.
    timer_ = Timer::scheduled(1.0, true, [this, alive] {
        if (alive.lock())
            tick();
    });
}

void FileTransferSilentUpgradeTracker::tick() {
    const double limit = timeout ? timeout() : 0;
    const double elapsed = Clock::current().now() - startedAt_;
    // A tick outside the running step ends the timer without reporting a result.
    if (step_ != Step::sendStartSilentUpgrade) {
        timer_->invalidate();
        return;
    }
    // The tiny slack absorbs floating-point rounding. With a limit of 30, the tick at 12 seconds
    // reports 18 and the one at 30 times out; without a timeout callback the limit is 0 and the
    // first tick ends it.
    if (elapsed + 1e-9 >= limit) {
        timer_->invalidate();
        step_ = Step::silentUpgradeTimeout;
        Log::info("文件传输log - 静默更新超时");
        if (isInProcess)
            isInProcess(false, FileTransferUpgradeResult::timeout);
        return;
    }
    if (inCountDown)
        inCountDown(static_cast<int>(std::lround(limit - elapsed)));
}
