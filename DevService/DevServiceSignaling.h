#pragma once

#include "DevService/Broker/SignalBroker.h"

#include <optional>
#include <string>
#include <utility>

// The signalling side of the development service: one broker per process, started on first use, which accepts
// exactly the room tokens the API hands out. Thread-safe.
class DevServiceSignaling final {
public:
    using Role = SignalBroker::Role;

    // Null when no loopback port could be had.
    [[nodiscard]] static SignalBroker* broker();
    // "127.0.0.1:port" of the broker, or the fallback when there is none.
    [[nodiscard]] static std::string address(const std::string& fallback);

    // Where the simulated devices log in: the broker's local socket, which no fault of this computer's network
    // cuts; empty when there is no broker.
    [[nodiscard]] static std::string deviceAddress();

    // A token the API answered with: it logs its holder into the room with that role.
    static void issued(const std::string& token, const std::string& roomId, Role role);
    // The room and role a token was issued for; nothing for a token the broker never saw.
    [[nodiscard]] static std::optional<std::pair<std::string, Role>> roomOf(const std::string& token);
    // A token that logs a simulated device into its own room.
    [[nodiscard]] static std::string deviceToken(const std::string& deviceId);
};
