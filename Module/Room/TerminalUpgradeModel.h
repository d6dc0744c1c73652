#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TerminalUpgradeDevice {
    std::optional<std::string> clientID;
    std::optional<int64_t> platform;
};

// A controlled device reports the end of its upgrade.
struct TerminalUpgradeModel {
    std::optional<std::string> type;
    std::optional<int64_t> version;
    std::optional<std::vector<TerminalUpgradeDevice>> participantsInfo;
    // The device id of the controlled device that upgraded.
    std::optional<std::string> serverID;
    std::optional<std::string> extra;
    // 1 the upgrade failed, 2 it finished, any other value a controlled side of the old kind.
    std::optional<int64_t> result;
};
