#pragma once

#include "DevService/SimDevice/SimDevice.h"

#include <chrono>
#include <functional>

// The simulated device's frame timer runs on the test's manual clock, which a loopback test never moves. A frame
// the device sends before the window has started drawing is dropped, so while waiting for the first picture the
// test stands in for that timer and sends a frame every tenth of a second.
inline std::function<bool()> sendingFramesUntil(SimDevice& device, std::function<bool()> shown) {
    auto next = std::chrono::steady_clock::now();
    return [&device, shown = std::move(shown), next]() mutable {
        if (shown())
            return true;
        if (const auto now = std::chrono::steady_clock::now(); now >= next) {
            device.publishFrame();
            next = now + std::chrono::milliseconds(100);
        }
        return false;
    };
}
