#pragma once

#include "DevService/Broker/SignalBroker.h"
#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/SilenceWatch.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The broker's shared state; every thread of the broker holds it.
struct SignalBroker::Core : std::enable_shared_from_this<SignalBroker::Core> {
    struct Member {
        explicit Member(std::chrono::milliseconds tick)
            : watch(tick, quarn::wire::SilenceWatch::Clock::now()) {}
        uint32_t id = 0;
        std::unique_ptr<quarn::wire::FrameSocket> socket;
        Role role = Role::controller;
        std::string roomId;
        std::string token;
        bool joined = false;
        // A controller's connect data: of a connect the device has not answered yet, and of the running session.
        std::optional<std::string> connecting;
        std::optional<std::string> session;
        // Silent both ways (a test's hold).
        bool held = false;
        quarn::wire::SilenceWatch watch;
    };
    struct SessionEvent {
        Session session;
        bool started = false;
    };
    struct Room {
        std::shared_ptr<Member> controlled;
        std::map<uint32_t, std::shared_ptr<Member>> controllers;
    };
    struct Grant {
        std::string roomId;
        Role role;
    };

    int listenFd = -1;
    // The local socket's listener and its abstract name; -1 and empty when none could be had.
    int localFd = -1;
    std::string localName;
    int wakeFd = -1;
    uint16_t port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, Room> rooms;
    std::map<std::string, Grant> tokens;
    std::set<std::shared_ptr<Member>> members;
    uint32_t lastMemberId = 0;
    uint64_t lastSessionOrder = 0;
    std::chrono::milliseconds silenceLimit{kSilenceLimit};
    SessionObserver observer;
    size_t threads = 0;
    bool stopping = false;

    void listenLocal();
    void acceptLoop();
    void accepted(int fd);
    void serve(const std::shared_ptr<Member>& member);
    // Reads the login frame and joins the member to its room; false when it is refused.
    bool login(const std::shared_ptr<Member>& member);
    void handle(Member& member, quarn::wire::Frame& frame);
    void relayFromController(Member& member, quarn::wire::Frame& frame);
    void relayFromControlled(Member& member, quarn::wire::Frame& frame);
    void leave(const std::shared_ptr<Member>& member);
    void spawn(std::function<void()> body);
    // Drops the members that fell silent; ends with the broker.
    void watchLoop();
    [[nodiscard]] std::chrono::milliseconds watchTick() const;
    // Under the lock: a controller's running or pending session ends; a running one is added to `events`.
    void endSession(Member& controller, std::vector<SessionEvent>& events);
    // Without the lock.
    void report(const std::vector<SessionEvent>& events);
    size_t pushTo(const std::string& roomId, const Role* role, const std::string& text);

    // Sends go out after the lock is released: a member that reads slowly must not hold up the others.
    // Under the lock: the members of a room with that role (both roles when role is absent).
    [[nodiscard]] std::vector<std::shared_ptr<Member>> roomMembers(const std::string& roomId, const Role* role) const;
    [[nodiscard]] Members count(const std::string& roomId) const;
};

void sendBrokerOp(quarn::wire::FrameSocket& socket, uint8_t op, const std::vector<uint8_t>& body);
