#pragma once

// Overlays over the device card: while any is open the card ignores hover and clicks and keeps its look.
// Main thread.
class HomeDeviceViewKit final {
public:
    static HomeDeviceViewKit& shared();

    bool hasApplicationList = false;
    bool hasTopMenu = false;
    bool hasTopUserMenu = false;
    bool hasTopConnectStatus = false;

    [[nodiscard]] bool anyOverlay() const {
        return hasApplicationList || hasTopMenu || hasTopUserMenu || hasTopConnectStatus;
    }
};
