#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The signalling server of the development service: engines log into rooms with tokens that the service side
// hands out, and the broker relays between a room's controlled member and its controllers (connect data, channel
// frames, video) and carries the service's pushes and kicks. Loopback only.
class SignalBroker final {
public:
    enum class Role { controller, controlled };
    struct Members {
        size_t controlled = 0;
        size_t controllers = 0;
        friend bool operator==(const Members&, const Members&) = default;
    };

    // Listens on 127.0.0.1 (port 0: any free port). Null when the port cannot be had.
    [[nodiscard]] static std::unique_ptr<SignalBroker> start(uint16_t port = 0);
    // Drops every member and waits for the broker's threads.
    ~SignalBroker();
    SignalBroker(const SignalBroker&) = delete;
    SignalBroker& operator=(const SignalBroker&) = delete;

    [[nodiscard]] uint16_t port() const;
    // "127.0.0.1:port", as room replies list it.
    [[nodiscard]] std::string address() const;

    // A new token that logs one side into the room; usable until revoked.
    [[nodiscard]] std::string issueToken(const std::string& roomId, Role role);
    // For tokens the service side makes itself.
    void acceptToken(const std::string& token, const std::string& roomId, Role role);
    // Later logins with it are refused; members already in stay.
    void revokeToken(const std::string& token);

    // Service actions and test hooks. Each answers the number of members it reached.
    size_t push(const std::string& roomId, const std::string& text);
    size_t push(const std::string& roomId, Role role, const std::string& text);
    // The controllers are told they were kicked out and leave (a device taken over by another controller).
    size_t kickControllers(const std::string& roomId, int32_t code = 0);
    // Closes the members' links without a word, as a network failure would.
    size_t drop(const std::string& roomId, Role role);
    // Drops every member and forgets the room's tokens.
    size_t clearRoom(const std::string& roomId);

    [[nodiscard]] Members members(const std::string& roomId) const;
    // For tests: waits (real time) until the room holds exactly `expected`; false when the limit passed first.
    [[nodiscard]] bool waitForMembers(const std::string& roomId, Members expected,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    struct Core;
    explicit SignalBroker(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
};
