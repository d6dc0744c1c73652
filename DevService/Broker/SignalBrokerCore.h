#pragma once

#include "DevService/Broker/SignalBroker.h"
#include "Quarn/Wire/FrameSocket.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// The broker's shared state; every thread of the broker holds it.
struct SignalBroker::Core : std::enable_shared_from_this<SignalBroker::Core> {
    struct Member {
        uint32_t id = 0;
        std::unique_ptr<quarn::wire::FrameSocket> socket;
        Role role = Role::controller;
        std::string roomId;
        bool joined = false;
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
    int wakeFd = -1;
    uint16_t port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, Room> rooms;
    std::map<std::string, Grant> tokens;
    std::set<std::shared_ptr<Member>> members;
    uint32_t lastMemberId = 0;
    size_t threads = 0;
    bool stopping = false;

    void acceptLoop();
    void serve(const std::shared_ptr<Member>& member);
    // Reads the login frame and joins the member to its room; false when it is refused.
    bool login(const std::shared_ptr<Member>& member);
    void handle(Member& member, quarn::wire::Frame& frame);
    void relayFromController(Member& member, quarn::wire::Frame& frame);
    void relayFromControlled(Member& member, quarn::wire::Frame& frame);
    void leave(const std::shared_ptr<Member>& member);
    void spawn(std::function<void()> body);
    size_t pushTo(const std::string& roomId, const Role* role, const std::string& text);

    // Sends go out after the lock is released: a member that reads slowly must not hold up the others.
    // Under the lock: the members of a room with that role (both roles when role is absent).
    [[nodiscard]] std::vector<std::shared_ptr<Member>> roomMembers(const std::string& roomId, const Role* role) const;
    [[nodiscard]] Members count(const std::string& roomId) const;
};

void sendBrokerOp(quarn::wire::FrameSocket& socket, uint8_t op, const std::vector<uint8_t>& body);
