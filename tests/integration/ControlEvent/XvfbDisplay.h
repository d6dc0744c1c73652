#pragma once

#include <string>
#include <sys/types.h>

// A private X server for the test process: Xvfb on a display number it picks, reachable only through its local
// socket. The process's DISPLAY points at it while it runs; the server ends with the thread that made it.
class XvfbDisplay final {
public:
    // The screen's size in pixels.
    explicit XvfbDisplay(int width = 1280, int height = 800);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    [[nodiscard]] bool isRunning() const { return pid_ > 0; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};
