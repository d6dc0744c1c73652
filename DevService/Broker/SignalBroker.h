#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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

    // A controller's session with the room's device, from the device's answer to the controller's connect.
    struct Session {
        std::string roomId;
        // The token the controller logged in with, and its member id.
        std::string token;
        uint32_t member = 0;
        // The connect data the controller sent.
        std::string appData;
        // Counts the broker's session starts and ends: a later one has a larger number. Observers are told on
        // several threads, so an end may be told before the start it follows.
        uint64_t order = 0;
    };
    // Runs on a thread of the broker with none of its locks held, on several threads at once: `started` when the
    // device answered a connect, else the session ended (a hang-up or refusal, a new connect, either side leaving).
    using SessionObserver = std::function<void(const Session&, bool started)>;

    // Listens on 127.0.0.1 (port 0: any free port) and on a local socket. Null when the port cannot be had. A member
    // the broker hears nothing from for `silenceLimit` is dropped (engines ping every second).
    [[nodiscard]] static std::unique_ptr<SignalBroker> start(uint16_t port = 0,
                                                             std::chrono::milliseconds silenceLimit = kSilenceLimit);
    static constexpr std::chrono::milliseconds kSilenceLimit{6000};
    // Drops every member and waits for the broker's threads.
    ~SignalBroker();
    SignalBroker(const SignalBroker&) = delete;
    SignalBroker& operator=(const SignalBroker&) = delete;

    [[nodiscard]] uint16_t port() const;
    // "127.0.0.1:port", as room replies list it.
    [[nodiscard]] std::string address() const;
    // The same broker on a local socket of this process's network namespace ("unix:@name"; the loopback address
    // when there is none): what the simulated devices log in through, so that no fault of this computer's
    // network (a firewall dropping loopback packets) cuts them off, as none cuts off a device elsewhere. Only
    // processes of the broker's own user are let in.
    [[nodiscard]] std::string localAddress() const;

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
    // The controllers whose running session `which` picks are told they were kicked out and leave.
    size_t kickSessions(const std::string& roomId, const std::function<bool(const Session&)>& which,
                        int32_t code = 0);
    // One observer; a later call replaces it.
    void observeSessions(SessionObserver observer);
    // For tests: the members now in the room with that role go silent both ways, as if the broker had stopped for
    // them: nothing is read from them or sent to them, and they are not dropped for it, until released.
    size_t hold(const std::string& roomId, Role role);
    void releaseHeld();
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
