#pragma once

#include "DevService/Broker/SignalBroker.h"
#include "tests/Quarn/EngineRecorder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A broker on loopback and the engine's two sides, with the rooms a test made ended after it.
class LoopbackFixture : public testing::Test {
protected:
    using Kind = EngineEvent::Kind;
    using Role = SignalBroker::Role;

    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::vector<std::string> servers() const { return {broker->address()}; }
    const Controller& controller() { return engine.controller(); }
    const Controlled& controlled() { return engine.controlled(); }

    // Waits for each to be logged in or created.
    uint32_t createDevice(const std::string& room);
    uint32_t loginController(const std::string& room, int32_t reconnectDelay = 0);
    // A controller connected to the room's device; `peer` receives the device's handle for it.
    uint32_t connectController(const std::string& room, uint32_t device, uint32_t* peer = nullptr,
                               const std::string& appData = "");

    // Sends on a channel; for the controller side the channel picks the entry point.
    int32_t controllerSend(uint32_t handle, uint32_t channel, const std::string& bytes);
    int32_t deviceSend(uint32_t handle, uint32_t peer, uint32_t channel, const std::string& bytes);

    // The data events of one handle and channel, in arrival order.
    std::vector<std::string> received(uint32_t handle, uint32_t channel, Kind kind = Kind::data);

    std::unique_ptr<SignalBroker> broker;
    EngineRecorder& engine = EngineRecorder::shared();
    std::vector<uint32_t> controllers;
    std::vector<uint32_t> devices;
};
