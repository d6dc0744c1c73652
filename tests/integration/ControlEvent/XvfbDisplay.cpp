#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

XvfbDisplay::XvfbDisplay() {
    for (int number = 91; number < 140; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (std::filesystem::exists(socket) || std::filesystem::exists(lock))
            continue;
        const std::string display = ":" + std::to_string(number);
        std::vector<std::string> args = {"Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
            return;
        // The server is ready once its socket is there.
        for (int tries = 0; tries < 100 && !std::filesystem::exists(socket); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (!std::filesystem::exists(socket) || waitpid(pid, &status, WNOHANG) != 0) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            continue;
        }
        pid_ = pid;
        name_ = display;
        setenv("DISPLAY", display.c_str(), 1);
        return;
    }
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}
