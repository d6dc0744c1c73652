/*
 * Drives the device's room, peers, packets and video. Engine events enter through
 * roomStateChanged, peerChanged and dataReceived, which move their work onto queue_ holding only a
 * weak pointer, so a task that outlives the device does nothing. Received envelopes go on to
 * handle, texts to the key tracking and the clipboard; outgoing envelopes meet in sendNow and
 * pictures in publishNow. The room handle, the join data, the stamper and the frame timer belong
 * to the queue, while mutex_ guards what accessors read from other threads. That mutex is not
 * recursive, so it is released before calling a method that locks it.
 */
#include "DevService/SimDevice/SimDevice.h"

#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDeviceEngine.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Proto/PbCodec.h"
#include "Proto/ReceivedPacket.h"
#include "Proto/VexoPb.h"

#include <algorithm>
#include <rapidjson/document.h>

// The constructor is private, which rules out make_shared. The device has to live in a shared_ptr,
// because the queued tasks and the engine get at it through weak_from_this().
std::shared_ptr<SimDevice> SimDevice::create(SimDeviceOptions options) {
    return std::shared_ptr<SimDevice>(new SimDevice(std::move(options)));
}

SimDevice::SimDevice(SimDeviceOptions options)
    : options_(std::move(options)), queue_("SimDevice." + options_.deviceId),
      roomState_(ConnectionControlledRoomUnknown), screens_(options_.screens),
      currentScreenId_(screens_.empty() ? 0 : screens_.front().id), featureLevels_(options_.featureLevels),
      answersEcho_(options_.answersEcho), answersRpc_(options_.answersRpc) {
    // The helpers' callbacks hold a plain this: the device owns both helpers, and a shared pointer
    // here would form a cycle that keeps it alive forever.
    clipboard_ = std::make_unique<SimClipboard>(
        [this](uint32_t peer, uint32_t channel, VexoPb_Message message) {
            return send(peer, channel, std::move(message));
        },
        [this](uint32_t peer, uint32_t channel, const std::string& text) { return sendText(peer, channel, text); },
        [this] {
            std::lock_guard lock(mutex_);
            return featureLevels_.clipboard;
        });
    fileSystem_ = std::make_unique<SimFileSystem>(
        [this](uint32_t peer, uint32_t channel, VexoPb_Message message) {
            return send(peer, channel, std::move(message));
        },
        [this](double seconds, std::function<void()> work) {
            // The work belongs to a helper the device owns, so it runs only if the device still
            // exists; self keeps it alive until the work returns.
            queue_.asyncAfter(seconds, [weak = weak_from_this(), work = std::move(work)] {
                if (auto self = weak.lock())
                    work();
            });
        },
        [this] {
            std::lock_guard lock(mutex_);
            return featureLevels_;
        });
}

SimDevice::~SimDevice() {
    leave();
}

// Any earlier room is left first, so the device holds one room at most. The token and servers are
// stored only once a room exists; rejoinLater and restartForUpgrade use them again.
bool SimDevice::join(const std::string& token, const std::vector<std::string>& servers) {
    leave();
    const uint32_t room = createRoomNow(token, servers);
    if (room == 0)
        return false;
    queue_.sync([&] {
        room_ = room;
        joinToken_ = token;
        joinServers_ = servers;
        rejoinPause_ = kFirstRejoinPause;
    });
    std::lock_guard lock(mutex_);
    roomsMade_ = 1;
    return true;
}

// Makes a room and sets it up, but leaves storing the handle in room_ to the caller. A result of 0
// means the engine gave none, and then nothing is configured.
uint32_t SimDevice::createRoomNow(const std::string& token, const std::vector<std::string>& servers) {
    auto& engine = SimDeviceEngine::shared();
    const uint32_t room = engine.createRoom(token, servers, weak_from_this());
    if (room == 0)
        return 0;
    const Controlled& controlled = engine.controlled();
    controlled.addMediaTrack(room, QuarnTrackVideo, 0);
    controlled.addMediaTrack(room, QuarnTrackAudio, 1);
    if (!options_.negotiateCapability.empty())
        controlled.setNegotiateCapability(room, options_.negotiateCapability.c_str());
    controlled.setConnectAnswer(room, options_.connectAnswer);
    return room;
}

void SimDevice::leave() {
    uint32_t room = 0;
    // Taking the handle and zeroing room_ in one queue step means two overlapping calls cannot
    // destroy the same room, and a repeated call finds 0 and skips it. Tasks that run later see
    // room_ at 0 and send nothing through sendNow or publishNow.
    queue_.sync([&] { std::swap(room, room_); });
    if (room != 0)
        SimDeviceEngine::shared().destroyRoom(room);
    std::lock_guard lock(mutex_);
    peers_.clear();
}

uint32_t SimDevice::roomState() const {
    std::lock_guard lock(mutex_);
    return roomState_;
}

uint32_t SimDevice::roomsMade() const {
    std::lock_guard lock(mutex_);
    return roomsMade_;
}

// Peers still connecting are left out. The result is a copy, so a caller can send to the peers
// without holding mutex_.
std::vector<uint32_t> SimDevice::connectedPeers() const {
    std::lock_guard lock(mutex_);
    std::vector<uint32_t> peers;
    for (const auto& [peer, state] : peers_) {
        if (state.connected)
            peers.push_back(peer);
    }
    return peers;
}

std::vector<SimReceived> SimDevice::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<VexoPb_LaunchApp> SimDevice::launchedApps() const {
    std::lock_guard lock(mutex_);
    return launchedApps_;
}

std::pair<int32_t, int32_t> SimDevice::pictureSize() const {
    std::lock_guard lock(mutex_);
    for (const auto& screen : screens_) {
        if (screen.id == currentScreenId_)
            return {screen.width, screen.height};
    }
    // No screen matches currentScreenId_, as with an empty list; publishNow takes a size of 0 as
    // no picture to send.
    return {0, 0};
}

uint64_t SimDevice::framesSent() const {
    std::lock_guard lock(mutex_);
    return framesSent_;
}

// The caller shares ownership of the options, so they stay valid when a later peer's options
// replace them here.
std::shared_ptr<const VexoPb_ConnectOptions> SimDevice::lastConnectOptions() const {
    std::lock_guard lock(mutex_);
    return lastConnectOptions_;
}

void SimDevice::setCaptureSettingErrors(std::vector<std::pair<int32_t, std::string>> errors) {
    std::lock_guard lock(mutex_);
    captureSettingErrors_ = std::move(errors);
}

void SimDevice::setCreateVirtualDisplayCode(int32_t code) {
    std::lock_guard lock(mutex_);
    createVirtualDisplayCode_ = code;
}

// The clipboard and the file system read the levels through callbacks, so their next read sees the
// change.
void SimDevice::setFeatureLevels(const FeatureLevels& levels) {
    std::lock_guard lock(mutex_);
    featureLevels_ = levels;
}

FeatureLevels SimDevice::featureLevels() const {
    std::lock_guard lock(mutex_);
    return featureLevels_;
}

void SimDevice::setAnswersEcho(bool answers) {
    std::lock_guard lock(mutex_);
    answersEcho_ = answers;
}

void SimDevice::setAnswersRpc(bool answers) {
    std::lock_guard lock(mutex_);
    answersRpc_ = answers;
}

void SimDevice::holdRpcAnswers(bool hold) {
    std::lock_guard lock(mutex_);
    holdAnswers_ = hold;
}

void SimDevice::holdMetricsAnswers(bool hold) {
    std::lock_guard lock(mutex_);
    holdMetrics_ = hold;
}

void SimDevice::releaseHeldRpcAnswers() {
    queue_.sync([&] {
        auto held = std::move(heldAnswers_);
        // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared before
        // new answers are added.
        heldAnswers_.clear();
        // Answers are stamped now rather than when they were held, so their sequence numbers
        // follow the real sending order. Releasing does not turn holding off.
        for (auto& [peer, answer] : held)
            sendNow(peer, QuarnChannelText, std::move(answer), true);
    });
}

int32_t SimDevice::send(uint32_t peer, uint32_t channel, VexoPb_Message message) {
    return queue_.sync([&] { return sendNow(peer, channel, std::move(message), true); });
}

// Without a stamp the device's own sequence does not advance, so a caller can choose the numbers
// itself.
int32_t SimDevice::sendAsIs(uint32_t peer, uint32_t channel, const VexoPb_Message& message) {
    return queue_.sync([&] { return sendNow(peer, channel, message, false); });
}

int32_t SimDevice::sendText(uint32_t peer, uint32_t channel, const std::string& text) {
    return queue_.sync([&] {
        return SimDeviceEngine::shared().controlled().sendData(
            room_, peer, channel, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
    });
}

// Peers connected for file transfer get nothing, and the frame timer is neither started nor moved.
void SimDevice::publishFrame() {
    queue_.sync([&] { publishNow(); });
}

// The entry in peers_ stays until the engine reports the peer as disconnected through peerChanged.
void SimDevice::disconnectPeer(uint32_t peer) {
    queue_.sync([&] { SimDeviceEngine::shared().controlled().disconnectPeer(room_, peer); });
}

void SimDevice::sync() {
    queue_.sync([] {});
}

// The state is stored at once, so roomState() does not wait for the queue. The rejoin handling has
// to run there, because room_ and rejoinPause_ are queue only.
void SimDevice::roomStateChanged(uint32_t room, uint32_t state, int32_t) {
    {
        std::lock_guard lock(mutex_);
        roomState_ = state;
    }
    // A kick-out means another login of this device took its place: that one stays.
    if (state != ConnectionControlledRoomLost && state != ConnectionControlledRoomCreated)
        return;
    queue_.async([weak = weak_from_this(), room, state] {
        auto self = weak.lock();
        // An event of a room that was left or replaced in the meantime must not touch the pause or
        // start a rejoin of the current one.
        if (!self || self->room_ != room)
            return;
        if (state == ConnectionControlledRoomCreated)
            self->rejoinPause_ = kFirstRejoinPause;
        else
            self->rejoinLater(room);
    });
}

void SimDevice::rejoinLater(uint32_t lostRoom) {
    // The current pause is taken before it is doubled, so rooms lost in a row wait 1, 2, 4 and
    // then 5 seconds, where 8 is cut to the longest pause. A room that gets in sets it back to 1.
    const double pause = rejoinPause_;
    rejoinPause_ = std::min(rejoinPause_ * 2, kLongestRejoinPause);
    queue_.asyncAfter(pause, [weak = weak_from_this(), lostRoom] {
        auto self = weak.lock();
        // Left, restarted or rejoined meanwhile: the room to replace is gone already.
        if (!self || self->room_ != lostRoom || self->joinToken_.empty())
            return;
        SimDeviceEngine::shared().destroyRoom(lostRoom);
        {
            std::lock_guard lock(self->mutex_);
            // These peers belonged to the destroyed room; kept, they would still be listed as
            // connected in the new one.
            self->peers_.clear();
        }
        self->room_ = self->createRoomNow(self->joinToken_, self->joinServers_);
        std::lock_guard lock(self->mutex_);
        ++self->roomsMade_;
    });
}

void SimDevice::peerChanged(uint32_t peer, uint32_t state, std::string appData) {
    queue_.async([weak = weak_from_this(), peer, state, appData = std::move(appData)] {
        auto self = weak.lock();
        if (!self)
            return;
        bool connected = false;
        VexoPb_ConnectOptions options;
        // Only a connecting peer's data is examined. Empty or undecodable data counts as a desktop
        // viewer, so such a peer is sent the picture.
        const bool fileTransfer = state == ConnectionPeerConnecting && !appData.empty() &&
                                  PbCodec::decode(appData, options) &&
                                  options.capture_type() == VexoPb_ConnectOptions::CT_FILETRANSFER;
        {
            std::lock_guard lock(self->mutex_);
            if (state == ConnectionPeerDisconnected) {
                self->peers_.erase(peer);
            } else {
                // The entry made while connecting is reused once connected, so watchesDesktop
                // keeps the value it got then. A peer first seen as connected gets the default and
                // watches.
                auto& entry = self->peers_[peer];
                entry.connected = state == ConnectionPeerConnected;
                if (state == ConnectionPeerConnecting)
                    entry.watchesDesktop = !fileTransfer;
                connected = state == ConnectionPeerConnected;
            }
        }
        if (state == ConnectionPeerConnecting)
            self->applyConnectOptions(appData);
        // Acted on after the lock is released, since publishNow locks mutex_ itself. The new
        // viewer gets a picture at once instead of waiting for the next tick.
        if (connected) {
            self->publishNow();
            self->scheduleFrames();
        }
    });
}

void SimDevice::dataReceived(uint32_t peer, uint32_t channel, std::string bytes) {
    queue_.async([weak = weak_from_this(), peer, channel, bytes = std::move(bytes)] {
        auto self = weak.lock();
        if (!self)
            return;
        ReceivedPacket packet = ReceivedPacket::classify(bytes);
        SimReceived entry{peer, channel, nullptr, packet.text.value_or("")};
        if (packet.envelope) {
            // File blocks are logged without their bytes, which would otherwise pile up for a long upload.
            auto& envelope = *packet.envelope;
            const bool block = envelope.has_rpc_request() && envelope.rpc_request().has_file_transfer_ftp_request() &&
                               envelope.rpc_request().file_transfer_ftp_request().has_file_block();
            std::string data;
            // The block's data is swapped out, the envelope copied for the log, and the data
            // swapped back, so handle still gets the full block and the bytes are never copied.
            if (block)
                data.swap(*envelope.mutable_rpc_request()
                               ->mutable_file_transfer_ftp_request()
                               ->mutable_file_block()
                               ->mutable_data());
            entry.message = std::make_shared<const VexoPb_Message>(envelope);
            if (block)
                data.swap(*envelope.mutable_rpc_request()
                               ->mutable_file_transfer_ftp_request()
                               ->mutable_file_block()
                               ->mutable_data());
        }
        {
            // Logged before it is handled, so a packet is already in received() when its answer
            // goes out.
            std::lock_guard lock(self->mutex_);
            self->received_.push_back(entry);
        }
        if (packet.envelope)
            self->handle(peer, channel, *packet.envelope);
        if (packet.text) {
            if (channel == QuarnChannelControl && self->options_.inputLog)
                self->logInput(*packet.text);
            if (channel == QuarnChannelControl)
                self->noteKeys(*packet.text);
            // Text from any channel reaches the clipboard, whereas input logging and key tracking
            // look at the control channel only.
            self->clipboard_->receiveText(*packet.text);
        }
    });
}

int32_t SimDevice::sendNow(uint32_t peer, uint32_t channel, VexoPb_Message message, bool stamp) {
    // Checked before stamping, so a send without a room uses up no sequence number.
    if (room_ == 0)
        return QuarnUnknownHandle;
    if (stamp)
        stamper_.stamp(message);
    const std::string bytes = PbCodec::encode(message);
    return SimDeviceEngine::shared().controlled().sendData(
        room_, peer, channel, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
}

std::vector<uint32_t> SimDevice::desktopViewers() const {
    std::lock_guard lock(mutex_);
    std::vector<uint32_t> viewers;
    for (const auto& [peer, state] : peers_) {
        if (state.connected && state.watchesDesktop)
            viewers.push_back(peer);
    }
    return viewers;
}

void SimDevice::publishNow() {
    const auto viewers = desktopViewers();
    if (room_ == 0 || viewers.empty())
        return;
    const auto [width, height] = pictureSize();
    if (width <= 0 || height <= 0)
        return;
    int32_t screenId = 0;
    {
        std::lock_guard lock(mutex_);
        screenId = currentScreenId_;
    }
    // The picture is made once per call and shared, so all viewers get the same one. Rows are
    // width * 4 bytes: 1920 pixels take 7680.
    const auto& rgba = picture_.next(screenId, uint32_t(width), uint32_t(height));
    // Addressed to each viewer: a file-transfer link beside them carries no picture.
    bool sent = false;
    for (uint32_t viewer : viewers) {
        const int32_t result = SimDeviceEngine::shared().controlled().publishVideoFrame(
            room_, viewer, 0, rgba.data(), uint32_t(width), uint32_t(height), uint32_t(width) * 4);
        sent = sent || result == QuarnSuccess;
    }
    // Counts pictures, not deliveries: one frame to three viewers adds 1, and one that reached
    // nobody adds 0.
    if (sent) {
        std::lock_guard lock(mutex_);
        ++framesSent_;
    }
}

// Keeps one chain of timers going, however many peers connect: framesScheduled_ turns a second
// start away. At 25 frames per second the wait is 0.04 seconds, counted from the end of the
// previous publish. A rate of 0 or less starts no timer, which also avoids dividing by zero.
void SimDevice::scheduleFrames() {
    if (options_.framesPerSecond <= 0 || framesScheduled_)
        return;
    framesScheduled_ = true;
    queue_.asyncAfter(1.0 / options_.framesPerSecond, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self)
            return;
        // Has to be cleared before the call below, which would otherwise return at once, and
        // before the early return, so that the next peer to connect can start the chain again.
        self->framesScheduled_ = false;
        if (self->desktopViewers().empty())
            return;
        self->publishNow();
        self->scheduleFrames();
    });
}

// Takes no lock although screens_ is guarded by mutex_, so the caller must hold it for as long as
// it uses the pointer. Null when no screen has the current id.
SimScreen* SimDevice::currentScreen() {
    for (auto& screen : screens_) {
        if (screen.id == currentScreenId_)
            return &screen;
    }
    return nullptr;
}

// The caller checks that inputLog is set, since calling an empty std::function throws. Text that
// is not a JSON object with a string action is skipped silently.
void SimDevice::logInput(const std::string& text) const {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return;
    const auto action = document.FindMember("action");
    if (action == document.MemberEnd() || !action->value.IsString())
        return;
    // Only the action name is logged, without the key or position that came with it. Names are
    // matched by prefix: kbd_down would pass, mouse_move would not.
    const std::string kind(action->value.GetString(), action->value.GetStringLength());
    // Pointer motion comes with every move and would drown the rest.
    if (kind.starts_with("kbd_") || kind.starts_with("mouse_press") || kind.starts_with("mouse_release") ||
        kind.starts_with("mouse_click") || kind.starts_with("mouse_scroll"))
        options_.inputLog(kind);
}
