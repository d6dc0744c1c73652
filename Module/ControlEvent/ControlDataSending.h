#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// The bridge's send family as the input capture uses it. The program sends through the streaming bridge; the
// heart-beat calls sendControlData from its worker thread.
class ControlDataSending {
public:
    virtual ~ControlDataSending() = default;

    virtual void sendControlData(std::string_view text, uint64_t handle) = 0;
    virtual int32_t sendPbControlData(std::string_view data, uint64_t handle) = 0;
    virtual int32_t sendPbTextData(std::string_view data, uint64_t handle) = 0;
    virtual int32_t sendTextData(std::string_view text, uint64_t handle) = 0;

    // Through StreamerManager::share().
    [[nodiscard]] static std::shared_ptr<ControlDataSending> streamer();
};
