#include "DevService/Broker/SignalBrokerCore.h"

#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"
#include "Quarn/Wire/WireProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using quarn::wire::BrokerOp;
using quarn::wire::ByteReader;
using quarn::wire::ByteWriter;
using quarn::wire::Frame;
using quarn::wire::FrameSocket;

namespace {

// A member has this long to log in after connecting.
constexpr std::chrono::seconds kLoginLimit{10};

} // namespace

void sendBrokerOp(FrameSocket& socket, uint8_t op, const std::vector<uint8_t>& body) {
    socket.send(quarn::wire::kBroker, {{&op, 1}, {body.data(), body.size()}});
}

void SignalBroker::Core::spawn(std::function<void()> body) {
    {
        std::lock_guard lock(mutex);
        ++threads;
    }
    std::thread([self = shared_from_this(), body = std::move(body)] {
        body();
        std::lock_guard lock(self->mutex);
        --self->threads;
        self->changed.notify_all();
    }).detach();
}

void SignalBroker::Core::listenLocal() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Bound without a name, the socket gets a fresh one in the abstract namespace: nothing is left on disk.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(sa_family_t)) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        size <= offsetof(sockaddr_un, sun_path) + 1 || address.sun_path[0] != '\0') {
        ::close(fd);
        return;
    }
    localFd = fd;
    localName.assign(address.sun_path + 1, size - offsetof(sockaddr_un, sun_path) - 1);
}

void SignalBroker::Core::acceptLoop() {
    for (;;) {
        pollfd entries[3] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {localFd, POLLIN, 0}};
        if (::poll(entries, localFd >= 0 ? 3 : 2, -1) < 0 && errno != EINTR)
            return;
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return;
        }
        if (entries[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                accepted(fd);
        }
        if (localFd >= 0 && (entries[2].revents & POLLIN)) {
            const int fd = ::accept4(localFd, nullptr, nullptr, SOCK_CLOEXEC);
            // Any process of the namespace can reach an abstract name: only this user's are served.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (fd >= 0 && (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()))
                ::close(fd);
            else if (fd >= 0)
                accepted(fd);
        }
    }
}

void SignalBroker::Core::accepted(int fd) {
    auto member = std::make_shared<Member>(watchTick());
    member->socket = std::make_unique<FrameSocket>(fd);
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        member->id = ++lastMemberId;
        members.insert(member);
    }
    spawn([self = shared_from_this(), member] { self->serve(member); });
}

void SignalBroker::Core::serve(const std::shared_ptr<Member>& member) {
    if (login(member)) {
        Frame frame;
        while (member->socket->read(frame) == FrameSocket::ReadResult::frame) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !member->held || stopping; });
            }
            member->watch.heard(quarn::wire::SilenceWatch::Clock::now());
            handle(*member, frame);
        }
    }
    leave(member);
}

std::chrono::milliseconds SignalBroker::Core::watchTick() const {
    return std::clamp(silenceLimit / 6, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
}

void SignalBroker::Core::watchLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        if (changed.wait_for(lock, watchTick(), [&] { return stopping; }))
            return;
        const auto now = quarn::wire::SilenceWatch::Clock::now();
        for (const auto& member : members) {
            if (!member->held && member->watch.check(now) >= silenceLimit)
                member->socket->shutdown();
        }
    }
}

void SignalBroker::Core::endSession(Member& controller, std::vector<SessionEvent>& events) {
    controller.connecting.reset();
    if (!controller.session)
        return;
    events.push_back(
        {{controller.roomId, controller.token, controller.id, std::move(*controller.session), ++lastSessionOrder},
         false});
    controller.session.reset();
}

void SignalBroker::Core::report(const std::vector<SessionEvent>& events) {
    if (events.empty())
        return;
    SessionObserver current;
    {
        std::lock_guard lock(mutex);
        current = observer;
    }
    if (!current)
        return;
    for (const auto& event : events)
        current(event.session, event.started);
}

bool SignalBroker::Core::login(const std::shared_ptr<Member>& member) {
    Frame frame;
    if (member->socket->read(frame, kLoginLimit) != FrameSocket::ReadResult::frame ||
        frame.channel != quarn::wire::kBroker)
        return false;
    ByteReader reader(frame.payload.data(), frame.payload.size());
    if (static_cast<BrokerOp>(reader.u8()) != BrokerOp::login)
        return false;
    const auto side = static_cast<quarn::wire::Side>(reader.u8());
    const std::string token = reader.rest();
    const Role wanted = side == quarn::wire::Side::controlled ? Role::controlled : Role::controller;

    std::shared_ptr<Member> replaced;
    std::vector<std::shared_ptr<Member>> controllers;
    std::vector<SessionEvent> ended;
    {
        std::lock_guard lock(mutex);
        auto grant = tokens.find(token);
        if (!reader.ok() || grant == tokens.end() || grant->second.role != wanted || stopping) {
            sendBrokerOp(*member->socket, uint8_t(BrokerOp::loginFailed), ByteWriter().i32(2001).take());
            return false;
        }
        member->role = wanted;
        member->roomId = grant->second.roomId;
        member->token = token;
        member->joined = true;
        Room& room = rooms[member->roomId];
        if (wanted == Role::controlled) {
            // One controlled member per room: a newer login replaces the older one.
            if (room.controlled) {
                replaced = room.controlled;
                replaced->joined = false;
                for (const auto& [id, controller] : room.controllers) {
                    controllers.push_back(controller);
                    endSession(*controller, ended);
                }
            }
            room.controlled = member;
        } else {
            room.controllers[member->id] = member;
        }
        sendBrokerOp(*member->socket, uint8_t(BrokerOp::loggedIn), ByteWriter().u32(member->id).take());
        member->watch.heard(quarn::wire::SilenceWatch::Clock::now());
        changed.notify_all();
    }
    if (replaced) {
        sendBrokerOp(*replaced->socket, uint8_t(BrokerOp::kick), ByteWriter().i32(0).take());
        replaced->socket->shutdown();
        for (const auto& controller : controllers)
            sendBrokerOp(*controller->socket, uint8_t(BrokerOp::peerLeft), ByteWriter().u32(replaced->id).take());
    }
    report(ended);
    return true;
}

void SignalBroker::Core::handle(Member& member, Frame& frame) {
    if (frame.channel == quarn::wire::kBroker) {
        ByteReader reader(frame.payload.data(), frame.payload.size());
        if (static_cast<BrokerOp>(reader.u8()) == BrokerOp::ping)
            sendBrokerOp(*member.socket, uint8_t(BrokerOp::pong),
                         std::vector<uint8_t>(reader.current(), reader.current() + reader.remaining()));
        return;
    }
    if (!quarn::wire::isRelayed(frame.channel))
        return;
    if (member.role == Role::controller)
        relayFromController(member, frame);
    else
        relayFromControlled(member, frame);
}

void SignalBroker::Core::leave(const std::shared_ptr<Member>& member) {
    std::vector<std::shared_ptr<Member>> told;
    std::vector<SessionEvent> ended;
    {
        std::lock_guard lock(mutex);
        members.erase(member);
        member->socket->shutdown();
        auto found = rooms.find(member->roomId);
        if (member->joined && found != rooms.end()) {
            Room& room = found->second;
            if (member->role == Role::controller) {
                room.controllers.erase(member->id);
                endSession(*member, ended);
                if (room.controlled)
                    told.push_back(room.controlled);
            } else if (room.controlled == member) {
                room.controlled.reset();
                for (const auto& [id, controller] : room.controllers) {
                    told.push_back(controller);
                    endSession(*controller, ended);
                }
            }
            if (!room.controlled && room.controllers.empty())
                rooms.erase(found);
        }
        member->joined = false;
        changed.notify_all();
    }
    for (const auto& other : told)
        sendBrokerOp(*other->socket, uint8_t(BrokerOp::peerLeft), ByteWriter().u32(member->id).take());
    report(ended);
}

size_t SignalBroker::Core::pushTo(const std::string& roomId, const Role* role, const std::string& text) {
    std::vector<std::shared_ptr<Member>> reached;
    {
        std::lock_guard lock(mutex);
        reached = roomMembers(roomId, role);
        std::erase_if(reached, [](const auto& member) { return member->held; });
    }
    const std::vector<uint8_t> body(text.begin(), text.end());
    for (const auto& member : reached)
        sendBrokerOp(*member->socket, uint8_t(BrokerOp::push), body);
    return reached.size();
}

std::vector<std::shared_ptr<SignalBroker::Core::Member>> SignalBroker::Core::roomMembers(const std::string& roomId,
                                                                                         const Role* role) const {
    std::vector<std::shared_ptr<Member>> found;
    auto room = rooms.find(roomId);
    if (room == rooms.end())
        return found;
    if (room->second.controlled && (!role || *role == Role::controlled))
        found.push_back(room->second.controlled);
    if (!role || *role == Role::controller) {
        for (const auto& [id, member] : room->second.controllers)
            found.push_back(member);
    }
    return found;
}

SignalBroker::Members SignalBroker::Core::count(const std::string& roomId) const {
    auto room = rooms.find(roomId);
    if (room == rooms.end())
        return {};
    return {room->second.controlled ? 1u : 0u, room->second.controllers.size()};
}
