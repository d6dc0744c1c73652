// The two exported exchanges and the entry-point tables behind them: one table per exchange, each made of
// functions that know their exchange, so handles of one exchange are unknown to the others.

#include "Quarn/Engine/ControlledRoom.h"
#include "Quarn/Engine/ControllerRoom.h"
#include "Quarn/Engine/Engine.h"

#include <array>
#include <utility>

namespace quarn {

namespace {

using wire::Side;

Engine& engine() {
    return Engine::shared();
}

uint32_t login(Side side, size_t instance, const RoomParams* params) {
    auto login = RoomLogin::from(params);
    if (!login)
        return 0;
    const uint32_t handle = engine().newHandle();
    if (handle == 0)
        return 0;
    EngineInstance setup = engine().snapshot(side, instance);
    RoomLink::Context context{handle, instance, side, std::move(*login), setup.log, setup.config};
    std::shared_ptr<RoomLink> room;
    if (side == Side::controller)
        room = std::make_shared<ControllerRoom>(std::move(context), setup.controllerCallbacks);
    else
        room = std::make_shared<ControlledRoom>(std::move(context), setup.controlledCallbacks,
                                                [] { return engine().newHandle(); });
    engine().launch(room);
    return handle;
}

template <class Room, class Action> int32_t with(Side side, size_t instance, uint32_t handle, Action action) {
    auto room = engine().find<Room>(side, instance, handle);
    return room ? action(*room) : QuarnUnknownHandle;
}

template <size_t I> struct ControllerSlots {
    static int32_t initialize(const char* logPath, const char* configPath, int32_t) {
        return engine().initialize(Side::controller, I, logPath, configPath);
    }
    static int32_t finalize() { return engine().finalize(Side::controller, I); }
    static uint32_t loginRoom(const RoomParams* params) { return login(Side::controller, I, params); }
    static int32_t exitRoom(uint32_t handle) { return engine().end(Side::controller, I, handle); }
    static int32_t connect(uint32_t handle, const ConnectParams* params) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [&](ControllerRoom& room) { return room.connect(params); });
    }
    static int32_t disconnect(uint32_t handle) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [](ControllerRoom& room) { return room.disconnect(); });
    }
    static int32_t startVideoRender(uint32_t handle, const VideoRenderConfig* config) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [&](ControllerRoom& room) { return room.startVideoRender(config); });
    }
    static int32_t startAudioRender(uint32_t handle, const uint32_t* track) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [&](ControllerRoom& room) { return room.startAudioRender(track); });
    }
    static int32_t stopVideoRender(uint32_t handle, uint32_t track) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [&](ControllerRoom& room) { return room.stopVideoRender(track); });
    }
    static int32_t stopAudioRender(uint32_t handle, uint32_t track) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [&](ControllerRoom& room) { return room.stopAudioRender(track); });
    }
    template <uint8_t Channel> static int32_t sendData(uint32_t handle, const uint8_t* data, uint32_t length) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [&](ControllerRoom& room) { return room.sendData(Channel, data, length); });
    }
    static int32_t getConnectionStats(uint32_t handle) {
        return with<ControllerRoom>(Side::controller, I, handle,
                                    [](ControllerRoom& room) { return room.requestStats(); });
    }
    static int32_t getDecodeCapability(DecodeCapability* capability) {
        if (!capability)
            return QuarnInvalidFormat;
        std::string text = engine().snapshot(Side::controller, I).config->decodeCapability;
        capability->text = engine().storeDecodeCapability(I, std::move(text), capability->length);
        return QuarnSuccess;
    }
};

template <size_t I> struct ControlledSlots {
    static int32_t initialize(const char* logPath, const char* configPath, int32_t) {
        return engine().initialize(Side::controlled, I, logPath, configPath);
    }
    static int32_t finalize() { return engine().finalize(Side::controlled, I); }
    static uint32_t createRoom(const RoomParams* params) { return login(Side::controlled, I, params); }
    static int32_t destroyRoom(uint32_t handle) { return engine().end(Side::controlled, I, handle); }
    static int32_t sendData(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data, uint32_t length) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [&](ControlledRoom& room) { return room.sendData(peer, channel, data, length); });
    }
    static int32_t addMediaTrack(uint32_t handle, uint32_t kind, uint32_t index) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [&](ControlledRoom& room) { return room.addMediaTrack(kind, index); });
    }
    static int32_t removeMediaTrack(uint32_t handle, uint32_t kind, uint32_t index) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [&](ControlledRoom& room) { return room.removeMediaTrack(kind, index); });
    }
    static int32_t publishVideoFrame(uint32_t handle, uint32_t peer, uint32_t track, const uint8_t* rgba,
                                     uint32_t width, uint32_t height, uint32_t stride) {
        return with<ControlledRoom>(Side::controlled, I, handle, [&](ControlledRoom& room) {
            return room.publishVideoFrame(peer, track, rgba, width, height, stride);
        });
    }
    static int32_t disconnectPeer(uint32_t handle, uint32_t peer) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [&](ControlledRoom& room) { return room.disconnectPeer(peer); });
    }
    static int32_t getConnectionStats(uint32_t handle) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [](ControlledRoom& room) { return room.requestStats(); });
    }
    static int32_t setNegotiateCapability(uint32_t handle, const char* json) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [&](ControlledRoom& room) { return room.setNegotiateCapability(json); });
    }
    static int32_t setConnectAnswer(uint32_t handle, int32_t code) {
        return with<ControlledRoom>(Side::controlled, I, handle,
                                    [&](ControlledRoom& room) { return room.setConnectAnswer(code); });
    }
};

int32_t reserved() {
    return -1;
}

template <size_t I> constexpr Controller controllerTable() {
    using S = ControllerSlots<I>;
    return Controller{&S::initialize,
                      &S::finalize,
                      &S::loginRoom,
                      &S::exitRoom,
                      &S::connect,
                      &S::disconnect,
                      &S::startVideoRender,
                      &S::startAudioRender,
                      &S::stopVideoRender,
                      &S::stopAudioRender,
                      &S::template sendData<wire::kControl>,
                      &S::template sendData<wire::kText>,
                      &S::template sendData<wire::kBinary>,
                      &S::template sendData<wire::kFile>,
                      &S::getConnectionStats,
                      &S::getDecodeCapability,
                      &reserved};
}

template <size_t I> constexpr Controlled controlledTable() {
    using S = ControlledSlots<I>;
    return Controlled{&S::initialize,
                      &S::finalize,
                      &S::createRoom,
                      &S::destroyRoom,
                      &S::sendData,
                      &S::addMediaTrack,
                      &S::removeMediaTrack,
                      &S::publishVideoFrame,
                      &S::disconnectPeer,
                      &S::getConnectionStats,
                      &S::setNegotiateCapability,
                      &S::setConnectAnswer,
                      {&reserved, &reserved, &reserved, &reserved, &reserved, &reserved}};
}

template <size_t... I> constexpr auto controllerTables(std::index_sequence<I...>) {
    return std::array<Controller, sizeof...(I)>{controllerTable<I>()...};
}

template <size_t... I> constexpr auto controlledTables(std::index_sequence<I...>) {
    return std::array<Controlled, sizeof...(I)>{controlledTable<I>()...};
}

constexpr auto kControllerTables = controllerTables(std::make_index_sequence<Engine::kMaxInstances>());
constexpr auto kControlledTables = controlledTables(std::make_index_sequence<Engine::kMaxInstances>());

} // namespace

} // namespace quarn

extern "C" QUARN_EXPORT const Controller* ExchangeControllerInterface(const ControllerCallback* callback) {
    const int instance = quarn::Engine::shared().exchangeController(callback);
    return instance < 0 ? nullptr : &quarn::kControllerTables[static_cast<size_t>(instance)];
}

extern "C" QUARN_EXPORT const Controlled* ExchangeControlledInterface(const ControlledCallback* callback) {
    const int instance = quarn::Engine::shared().exchangeControlled(callback);
    return instance < 0 ? nullptr : &quarn::kControlledTables[static_cast<size_t>(instance)];
}
