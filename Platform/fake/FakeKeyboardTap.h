#pragma once

#include "Platform/KeyboardTap.h"

// A keyboard tap that the test allows or refuses.
class FakeKeyboardTap final : public KeyboardTap {
public:
    bool allowed = true;
    int permissionRequests = 0;
    int creations = 0;
    std::optional<bool> capsLock;

    bool create() override {
        ++creations;
        return allowed;
    }
    bool enable() override {
        enabled_ = allowed;
        return enabled_;
    }
    void disable() override { enabled_ = false; }
    bool isEnabled() const override { return enabled_; }
    void requestPermission() override { ++permissionRequests; }
    std::optional<bool> capsLockOn() const override { return capsLock; }

private:
    bool enabled_ = false;
};
