#pragma once

#include <functional>
#include <optional>
#include <string>

// How a silent upgrade of the device ended, as the upgrade loading view shows it.
enum class FileTransferUpgradeResult { unknown, success, failed, timeout };

// The silent-upgrade tracker a file-transfer session uses: the device asks for an upgrade (-6), the session
// starts following it, and a count-down ends it at the latest after `timeout` seconds.
class FileTransferSilentUpgrading {
public:
    virtual ~FileTransferSilentUpgrading() = default;

    std::function<double()> timeout;
    // Started (true, no result) or ended (false, the result).
    std::function<void(bool, std::optional<FileTransferUpgradeResult>)> isInProcess;
    std::function<void(int)> inCountDown;

    // True only for -6 while no upgrade is under way.
    [[nodiscard]] virtual bool isReceiveNeedSilentUpgrade(int code) = 0;
    virtual void haveSendStartSilentUpgrade() = 0;
    // True while the device is upgrading: connection changes are to be ignored.
    [[nodiscard]] virtual bool checkIsNeedIgnoreConnectAction() const = 0;
};

// The service request that carries the user's answer to an upgrade question.
struct FileTransferTriggerUpgradeRequest {
    std::string deviceID;
    int64_t type = 0;
    std::string sceen;
    std::string extra;
};
