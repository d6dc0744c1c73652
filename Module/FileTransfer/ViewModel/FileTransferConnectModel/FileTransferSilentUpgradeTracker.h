#pragma once

#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferUpgradeSeam.h"
#include "Platform/Timer.h"

#include <memory>

// Follows one silent upgrade of the device on the dispatch clock: a one-second count-down from the start, and the
// time-out as the end when the device never reports back. Main thread only.
class FileTransferSilentUpgradeTracker final : public FileTransferSilentUpgrading {
public:
    enum class Step {
        unknown,
        receiveNeedSilentUpgrade,
        sendStartSilentUpgrade,
        finishSilentUpgrade,
        silentUpgradeTimeout
    };

    ~FileTransferSilentUpgradeTracker() override;

    [[nodiscard]] bool isReceiveNeedSilentUpgrade(int code) override;
    void haveSendStartSilentUpgrade() override;
    [[nodiscard]] bool checkIsNeedIgnoreConnectAction() const override { return step_ == Step::sendStartSilentUpgrade; }
    [[nodiscard]] Step step() const { return step_; }

private:
    void tick();

    Step step_ = Step::unknown;
    double startedAt_ = 0;
    std::unique_ptr<Timer> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
