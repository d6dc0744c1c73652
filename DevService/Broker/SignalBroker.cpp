#include "DevService/Broker/SignalBroker.h"

#include "DevService/Broker/SignalBrokerCore.h"
#include "Quarn/Wire/ByteWriter.h"
#include "Quarn/Wire/WireProtocol.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

using quarn::wire::BrokerOp;

std::unique_ptr<SignalBroker> SignalBroker::start(uint16_t port, std::chrono::milliseconds silenceLimit) {
    auto core = std::make_shared<Core>();
    core->silenceLimit = silenceLimit;
    core->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (core->listenFd < 0)
        return nullptr;
    int one = 1;
    ::setsockopt(core->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(core->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(core->listenFd, 64) != 0 ||
        ::getsockname(core->listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(core->listenFd);
        return nullptr;
    }
    core->port = ntohs(address.sin_port);
    core->listenLocal();
    core->wakeFd = ::eventfd(0, EFD_CLOEXEC);
    core->spawn([core] { core->acceptLoop(); });
    core->spawn([core] { core->watchLoop(); });
    return std::unique_ptr<SignalBroker>(new SignalBroker(core));
}

SignalBroker::SignalBroker(std::shared_ptr<Core> core) : core_(std::move(core)) {}

SignalBroker::~SignalBroker() {
    std::unique_lock lock(core_->mutex);
    core_->stopping = true;
    core_->changed.notify_all();
    for (const auto& member : core_->members)
        member->socket->shutdown();
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(core_->wakeFd, &one, sizeof one);
    core_->changed.wait(lock, [&] { return core_->threads == 0; });
    ::close(core_->listenFd);
    if (core_->localFd >= 0)
        ::close(core_->localFd);
    ::close(core_->wakeFd);
}

uint16_t SignalBroker::port() const {
    return core_->port;
}

std::string SignalBroker::address() const {
    return "127.0.0.1:" + std::to_string(core_->port);
}

std::string SignalBroker::localAddress() const {
    return core_->localName.empty() ? address() : "unix:@" + core_->localName;
}

std::string SignalBroker::issueToken(const std::string& roomId, Role role) {
    static std::mutex generatorMutex;
    static std::mt19937_64 generator{std::random_device{}()};
    char text[33];
    {
        std::lock_guard lock(generatorMutex);
        std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                      static_cast<unsigned long long>(generator()));
    }
    acceptToken(text, roomId, role);
    return text;
}

void SignalBroker::acceptToken(const std::string& token, const std::string& roomId, Role role) {
    std::lock_guard lock(core_->mutex);
    core_->tokens[token] = {roomId, role};
}

void SignalBroker::revokeToken(const std::string& token) {
    std::lock_guard lock(core_->mutex);
    core_->tokens.erase(token);
}

size_t SignalBroker::push(const std::string& roomId, const std::string& text) {
    return core_->pushTo(roomId, nullptr, text);
}

size_t SignalBroker::push(const std::string& roomId, Role role, const std::string& text) {
    return core_->pushTo(roomId, &role, text);
}

size_t SignalBroker::kickControllers(const std::string& roomId, int32_t code) {
    const Role role = Role::controller;
    std::vector<std::shared_ptr<Core::Member>> members;
    {
        std::lock_guard lock(core_->mutex);
        members = core_->roomMembers(roomId, &role);
    }
    for (const auto& member : members) {
        sendBrokerOp(*member->socket, uint8_t(BrokerOp::kick), quarn::wire::ByteWriter().i32(code).take());
        member->socket->shutdown();
    }
    return members.size();
}

size_t SignalBroker::kickSessions(const std::string& roomId, const std::function<bool(const Session&)>& which,
                                  int32_t code) {
    const Role role = Role::controller;
    std::vector<std::shared_ptr<Core::Member>> members;
    {
        std::lock_guard lock(core_->mutex);
        for (const auto& member : core_->roomMembers(roomId, &role)) {
            if (member->session && which({member->roomId, member->token, member->id, *member->session, 0}))
                members.push_back(member);
        }
    }
    for (const auto& member : members) {
        sendBrokerOp(*member->socket, uint8_t(BrokerOp::kick), quarn::wire::ByteWriter().i32(code).take());
        member->socket->shutdown();
    }
    return members.size();
}

void SignalBroker::observeSessions(SessionObserver observer) {
    std::lock_guard lock(core_->mutex);
    core_->observer = std::move(observer);
}

size_t SignalBroker::hold(const std::string& roomId, Role role) {
    std::lock_guard lock(core_->mutex);
    const auto members = core_->roomMembers(roomId, &role);
    for (const auto& member : members)
        member->held = true;
    return members.size();
}

void SignalBroker::releaseHeld() {
    {
        std::lock_guard lock(core_->mutex);
        const auto now = quarn::wire::SilenceWatch::Clock::now();
        for (const auto& member : core_->members) {
            if (member->held)
                member->watch.heard(now);
            member->held = false;
        }
    }
    core_->changed.notify_all();
}

size_t SignalBroker::drop(const std::string& roomId, Role role) {
    std::lock_guard lock(core_->mutex);
    size_t reached = 0;
    for (const auto& member : core_->roomMembers(roomId, &role)) {
        member->socket->shutdown();
        ++reached;
    }
    return reached;
}

size_t SignalBroker::clearRoom(const std::string& roomId) {
    std::lock_guard lock(core_->mutex);
    size_t reached = 0;
    for (const auto& member : core_->roomMembers(roomId, nullptr)) {
        member->socket->shutdown();
        ++reached;
    }
    std::erase_if(core_->tokens, [&](const auto& entry) { return entry.second.roomId == roomId; });
    return reached;
}

SignalBroker::Members SignalBroker::members(const std::string& roomId) const {
    std::lock_guard lock(core_->mutex);
    return core_->count(roomId);
}

bool SignalBroker::waitForMembers(const std::string& roomId, Members expected, std::chrono::milliseconds limit) const {
    std::unique_lock lock(core_->mutex);
    return core_->changed.wait_for(lock, limit, [&] { return core_->count(roomId) == expected; });
}
