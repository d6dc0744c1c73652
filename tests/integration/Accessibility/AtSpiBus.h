#pragma once

#include <string>

// A private session bus with the accessibility bus beside it, as a desktop session has them: dbus-daemon, then
// at-spi-bus-launcher, which starts the accessibility bus and its registry. Started before the application object,
// so the toolkit's bridge finds it; the process's environment then points at it, with the bridge always on.
class AtSpiBus final {
public:
    AtSpiBus() = delete;

    // Once per process; later calls change nothing.
    static void start();
    // The accessibility bus's address, as the launcher gives it to a client that asks.
    [[nodiscard]] static const std::string& accessibilityBus();
    // Empty while the buses run; else why they do not.
    [[nodiscard]] static const std::string& missing();
};
