#include "Quarn/Engine/RoomLink.h"
#include "Quarn/Engine/StatsOverrides.h"

#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"
#include "Quarn/Wire/SignalAddress.h"

#include <thread>

namespace quarn {

namespace {

constexpr int kMaxReconnects = 3;
constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
// What a link may hold back for a peer that reads slowly, and how long a caller waits for room in it.
constexpr size_t kMaxQueuedBytes = 8u << 20;
constexpr std::chrono::milliseconds kMaxSendWait{2000};

// The ping body's last byte: a keep-alive, whose pong only shows the link alive.
constexpr uint8_t kKeepAlivePing = 1;

uint64_t steadyMicros() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::string copyText(const char* text, uint32_t length) {
    return text ? std::string(text, length) : std::string();
}

} // namespace

std::optional<RoomLogin> RoomLogin::from(const RoomParams* params) {
    if (!params || !params->token || params->token_length == 0)
        return std::nullopt;
    RoomLogin login;
    login.token = copyText(params->token, params->token_length);
    for (uint32_t i = 0; params->server_list && i < params->server_count; ++i) {
        const char* server = params->server_list[i];
        if (!server)
            continue;
        login.servers.push_back(params->server_lengths ? copyText(server, params->server_lengths[i])
                                                       : std::string(server));
    }
    login.connectTimeout =
        params->connect_timeout > 0 ? std::chrono::milliseconds(params->connect_timeout) : kDefaultConnectTimeout;
    login.reconnectDelay = std::chrono::milliseconds(std::max(0, params->reconnect_delay));
    return login;
}

RoomLink::RoomLink(Context context)
    : context_(std::move(context)),
      watch_(context_.config->keepAliveInterval, wire::SilenceWatch::Clock::now()) {}

RoomLink::~RoomLink() {
    if (queue_)
        queue_->stop();
}

void RoomLink::start() {
    queue_ = std::make_unique<CallbackQueue>(shared_from_this());
    std::thread([self = shared_from_this()] { self->run(); }).detach();
    std::thread([self = shared_from_this()] { self->keepAlive(); }).detach();
}

void RoomLink::open() {
    queue_->open();
}

void RoomLink::stop() {
    stopping_.store(true);
    up_.store(false);
    queue_->close();
    if (auto link = socket())
        link->shutdown();
    { std::lock_guard lock(waitMutex_); }
    wake_.notify_all();
    // The reader finishes by itself (it may be inside a connect attempt); the callback thread is ended here.
    queue_->stop();
}

int32_t RoomLink::requestStats() {
    if (!linkUp())
        return QuarnConnectionNotReady;
    const auto silence = watch_.silence(wire::SilenceWatch::Clock::now());
    if (silence >= 2 * config().keepAliveInterval) {
        stats_.recordRoundTrip(static_cast<double>(silence.count()));
        deliverStats(stats_.report(side() == wire::Side::controller ? LinkStats::Side::controller
                                                                    : LinkStats::Side::controlled,
                                   StatsOverrides::current(config().statsOverrides)));
    }
    wire::ByteWriter body;
    body.u64(steadyMicros());
    return sendBroker(wire::BrokerOp::ping, body.bytes()) ? QuarnSuccess : QuarnConnectionNotReady;
}

bool RoomLink::send(uint8_t channel, std::initializer_list<wire::FrameSocket::Part> parts, LinkWriter::Mode mode) {
    std::shared_ptr<LinkWriter> writer;
    {
        std::lock_guard lock(socketMutex_);
        writer = writer_;
    }
    return writer && writer->send(channel, parts, mode);
}

bool RoomLink::sendBroker(wire::BrokerOp op, const std::vector<uint8_t>& body) {
    const uint8_t code = static_cast<uint8_t>(op);
    return send(wire::kBroker, {{&code, 1}, {body.data(), body.size()}});
}

void RoomLink::logLine(const std::string& text) {
    log().write((side() == wire::Side::controller ? "controller " : "controlled ") + std::to_string(handle()) + " " +
                text);
}

std::shared_ptr<wire::FrameSocket> RoomLink::socket() const {
    std::lock_guard lock(socketMutex_);
    return socket_;
}

bool RoomLink::linkSilent() const {
    return linkUp() && watch_.silence(wire::SilenceWatch::Clock::now()) >= 3 * config().keepAliveInterval;
}

void RoomLink::run() {
    runLink();
    dropSocket();
}

void RoomLink::keepAlive() {
    const auto interval = config().keepAliveInterval;
    std::unique_lock lock(waitMutex_);
    while (!stopping()) {
        wake_.wait_for(lock, interval, [&] { return stopping(); });
        if (stopping())
            return;
        const auto silence = watch_.check(wire::SilenceWatch::Clock::now());
        if (!linkUp())
            continue;
        if (silence >= config().lostAfter) {
            logLine("link silent for " + std::to_string(silence.count()) + " ms");
            // The reader sees the link end and handles it as any lost link.
            if (auto link = socket())
                link->shutdown();
            continue;
        }
        wire::ByteWriter body;
        body.u64(steadyMicros()).u8(kKeepAlivePing);
        (void)sendBroker(wire::BrokerOp::ping, body.bytes());
    }
}

void RoomLink::runLink() {
    int attempts = 0;
    for (;;) {
        if (stopping())
            return;
        onLinkEvent(LinkEvent::connecting, 0, attempts > 0);
        int32_t code = establish();
        if (code != QuarnSuccess)
            dropSocket();
        if (stopping())
            return;
        if (code == QuarnSuccess) {
            attempts = 0;
            up_.store(true);
            logLine("logged in");
            onLinkEvent(LinkEvent::up, 0, false);
            int32_t kickCode = 0;
            const Ending ending = readLoop(kickCode);
            up_.store(false);
            dropSocket();
            if (ending == Ending::stopped || stopping())
                return;
            if (ending == Ending::kicked) {
                logLine("kicked out");
                onLinkEvent(LinkEvent::kicked, kickCode, false);
                onLinkLost(true);
                return;
            }
            onLinkLost(false);
            logLine("link lost");
            code = QuarnSignalConnectFailed;
        }
        // A refused token stays refused; only transport failures are worth another attempt.
        const bool transport = code == QuarnSocketConnectFailed || code == QuarnSignalConnectFailed;
        if (transport && context_.login.reconnectDelay.count() > 0 && attempts < kMaxReconnects) {
            ++attempts;
            if (!waitBeforeRetry())
                return;
            continue;
        }
        logLine("login failed " + std::to_string(code));
        onLinkEvent(LinkEvent::failed, attempts > 0 ? QuarnSignalReconnectError : code, false);
        return;
    }
}

int32_t RoomLink::establish() {
    if (context_.login.servers.empty())
        return QuarnSocketConnectFailed;
    const auto address = wire::SignalAddress::parse(context_.login.servers.front());
    if (!address)
        return QuarnSocketConnectFailed;
    const auto deadline = std::chrono::steady_clock::now() + context_.login.connectTimeout;
    std::shared_ptr<wire::FrameSocket> link =
        address->localPath.empty()
            ? wire::FrameSocket::connect(address->host, address->port, context_.login.connectTimeout)
            : wire::FrameSocket::connectLocal(address->localPath, context_.login.connectTimeout);
    if (!link)
        return QuarnSocketConnectFailed;
    {
        std::lock_guard lock(socketMutex_);
        socket_ = link;
        writer_ = std::make_shared<LinkWriter>(link, kMaxQueuedBytes, kMaxSendWait);
    }
    if (stopping()) {
        link->shutdown();
        return QuarnSignalConnectFailed;
    }
    wire::ByteWriter login;
    login.u8(static_cast<uint8_t>(context_.side)).raw(context_.login.token);
    if (!sendBroker(wire::BrokerOp::login, login.bytes()))
        return QuarnSignalConnectFailed;

    wire::Frame frame;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const auto result = link->read(frame, std::max(left, std::chrono::milliseconds(1)));
        if (result == wire::FrameSocket::ReadResult::timedOut)
            return QuarnSignalConnectFailed;
        if (result != wire::FrameSocket::ReadResult::frame)
            return QuarnEmptyLoginResult;
        if (frame.channel != wire::kBroker || frame.payload.empty())
            continue;
        wire::ByteReader reader(frame.payload.data(), frame.payload.size());
        const auto op = static_cast<wire::BrokerOp>(reader.u8());
        if (op == wire::BrokerOp::loggedIn) {
            const uint32_t member = reader.u32();
            if (!reader.ok() || member == 0)
                return QuarnEmptyLoginResult;
            memberId_.store(member);
            watch_.heard(wire::SilenceWatch::Clock::now());
            return QuarnSuccess;
        }
        if (op == wire::BrokerOp::loginFailed) {
            const int32_t code = reader.i32();
            return reader.ok() && code != 0 ? code : QuarnEmptyLoginResult;
        }
    }
}

RoomLink::Ending RoomLink::readLoop(int32_t& kickCode) {
    auto link = socket();
    wire::Frame frame;
    for (;;) {
        if (link->read(frame) != wire::FrameSocket::ReadResult::frame)
            return stopping() ? Ending::stopped : Ending::lost;
        if (stopping())
            return Ending::stopped;
        watch_.heard(wire::SilenceWatch::Clock::now());
        if (frame.channel == wire::kBroker && !frame.payload.empty()) {
            wire::ByteReader reader(frame.payload.data(), frame.payload.size());
            const auto op = static_cast<wire::BrokerOp>(reader.u8());
            if (op == wire::BrokerOp::kick) {
                kickCode = reader.i32();
                link->shutdown();
                return Ending::kicked;
            }
            if (op == wire::BrokerOp::pong) {
                const uint64_t sent = reader.u64();
                const bool keptAlive = reader.remaining() > 0 && reader.u8() == kKeepAlivePing;
                if (reader.ok() && !keptAlive) {
                    stats_.recordRoundTrip(static_cast<double>(steadyMicros() - sent) / 1000.0);
                    deliverStats(stats_.report(side() == wire::Side::controller ? LinkStats::Side::controller
                                                                                : LinkStats::Side::controlled,
                                               StatsOverrides::current(config().statsOverrides)));
                }
                continue;
            }
        }
        onFrame(frame);
    }
}

void RoomLink::dropSocket() {
    std::shared_ptr<wire::FrameSocket> link;
    std::shared_ptr<LinkWriter> writer;
    {
        std::lock_guard lock(socketMutex_);
        link = std::move(socket_);
        writer = std::move(writer_);
    }
    // The shutdown returns a send the writer has blocked on a stopped peer; the writer is joined outside the lock.
    if (link)
        link->shutdown();
    if (writer)
        writer->stop();
}

bool RoomLink::waitBeforeRetry() {
    std::unique_lock lock(waitMutex_);
    wake_.wait_for(lock, context_.login.reconnectDelay, [&] { return stopping(); });
    return !stopping();
}

} // namespace quarn
