#pragma once

#include "Quarn/Engine/CallbackQueue.h"
#include "Quarn/Engine/EngineConfig.h"
#include "Quarn/Engine/EngineLog.h"
#include "Quarn/Engine/LinkStats.h"
#include "Quarn/Engine/LinkWriter.h"
#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/SilenceWatch.h"
#include "Quarn/Wire/WireProtocol.h"
#include "Quarn/quarn.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// What a room needs to reach the broker, copied out of RoomParams.
struct RoomLogin {
    std::string token;
    std::vector<std::string> servers;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds reconnectDelay{0};

    // Absent for a missing record or an empty token.
    [[nodiscard]] static std::optional<RoomLogin> from(const RoomParams* params);
};

// The link of one room to the broker: connect, log in, read frames, reconnect after a loss when a reconnect delay
// was given. Frames are read on a thread of the room's own; callbacks run on its CallbackQueue. A second thread
// pings the broker every keep-alive interval and ends a link that heard nothing for the configured limit, as a
// link that broke.
class RoomLink : public std::enable_shared_from_this<RoomLink> {
public:
    struct Context {
        uint32_t handle;
        size_t instance;
        wire::Side side;
        RoomLogin login;
        std::shared_ptr<EngineLog> log;
        std::shared_ptr<const EngineConfig> config;
    };

    explicit RoomLink(Context context);
    virtual ~RoomLink();
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    [[nodiscard]] uint32_t handle() const { return context_.handle; }
    [[nodiscard]] size_t instance() const { return context_.instance; }
    [[nodiscard]] wire::Side side() const { return context_.side; }

    // start() begins the link; callbacks are held back until open(), which the creating call makes last.
    void start();
    void open();
    // Ends every callback of the handle (see CallbackQueue::close) and the link.
    void stop();

    // Asks the broker for a round trip; the report follows as a statistics callback. A link already silent for two
    // keep-alive intervals reports that silence as its delay at once.
    [[nodiscard]] int32_t requestStats();

protected:
    enum class LinkEvent { connecting, up, failed, kicked };

    // Reader thread. `again` tells a reconnect from the first attempt.
    virtual void onLinkEvent(LinkEvent event, int32_t code, bool again) = 0;
    virtual void onFrame(wire::Frame& frame) = 0;
    // Reader thread: whatever ran over the link has ended; told before a failure is reported, after a kick.
    virtual void onLinkLost(bool kicked) = 0;
    virtual void deliverStats(std::string json) = 0;

    // Queued on the link's writer: never blocks on the peer. A bounded send (the callers' data and frames) waits
    // a bounded time for room and fails when none came; an immediate one (protocol frames) is always queued.
    bool send(uint8_t channel, std::initializer_list<wire::FrameSocket::Part> parts,
              LinkWriter::Mode mode = LinkWriter::Mode::immediate);
    bool sendBroker(wire::BrokerOp op, const std::vector<uint8_t>& body);
    [[nodiscard]] bool linkUp() const { return up_.load(); }
    // Up, but silent for three keep-alive intervals: what is sent now would only pile up for a late burst.
    [[nodiscard]] bool linkSilent() const;
    [[nodiscard]] bool stopping() const { return stopping_.load(); }
    [[nodiscard]] uint32_t memberId() const { return memberId_.load(); }

    CallbackQueue& callbacks() { return *queue_; }
    LinkStats& stats() { return stats_; }
    EngineLog& log() { return *context_.log; }
    [[nodiscard]] const EngineConfig& config() const { return *context_.config; }
    void logLine(const std::string& text);

private:
    enum class Ending { lost, kicked, stopped };

    void run();
    void keepAlive();
    void runLink();
    int32_t establish();
    Ending readLoop(int32_t& kickCode);
    bool waitBeforeRetry();
    void dropSocket();
    std::shared_ptr<wire::FrameSocket> socket() const;

    Context context_;
    std::unique_ptr<CallbackQueue> queue_;
    LinkStats stats_;
    mutable std::mutex socketMutex_;
    std::shared_ptr<wire::FrameSocket> socket_;
    std::shared_ptr<LinkWriter> writer_;
    std::atomic<bool> up_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<uint32_t> memberId_{0};
    wire::SilenceWatch watch_;
    std::mutex waitMutex_;
    std::condition_variable wake_;
};

} // namespace quarn
