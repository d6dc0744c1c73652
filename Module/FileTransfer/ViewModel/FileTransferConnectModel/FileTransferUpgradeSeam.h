#pragma once

#include "Common/Tools/SilentUpgrade.h"
#include "Common/Tools/TriggerUpgrade.h"

// How a silent upgrade of the device ended, as the upgrade loading view shows it.
enum class FileTransferUpgradeResult { unknown, success, failed, timeout };

[[nodiscard]] constexpr FileTransferUpgradeResult fileTransferUpgradeResult(SilentUpgradeFinishResult result) {
    switch (result) {
    case SilentUpgradeFinishResult::finishSilentUpgradeSuccess:
        return FileTransferUpgradeResult::success;
    case SilentUpgradeFinishResult::finishSilentUpgradeFailed:
        return FileTransferUpgradeResult::failed;
    case SilentUpgradeFinishResult::finishSilentUpgradeTimeout:
        return FileTransferUpgradeResult::timeout;
    case SilentUpgradeFinishResult::unknown:
        break;
    }
    return FileTransferUpgradeResult::unknown;
}

// The service request that carries the user's answer to an upgrade question.
using FileTransferTriggerUpgradeRequest = TriggerUpgradeRequestInput;
