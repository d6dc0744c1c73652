#pragma once

#include "DevService/SimDevice/SimClipboard.h"
#include "Proto/FeatureLevels.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One display of a simulated device.
struct SimScreen {
    int32_t id = 1;
    int32_t width = 1920;
    int32_t height = 1080;
    std::string name = "Display 1";
    int32_t fps = 60;
    bool isVirtual = false;
};

// What a simulated device is and how it answers.
struct SimDeviceOptions {
    std::string deviceId;
    // The levels of a current controlled side.
    FeatureLevels featureLevels{6, 2, 3, 1, 1, 2, 2, 2, 1, 0, 1};
    std::vector<SimScreen> screens{SimScreen{}};
    // Synthetic video while a peer is connected, on the dispatch clock; 0: a frame only when the picture changes.
    double framesPerSecond = 10;
    bool answersEcho = true;
    bool answersRpc = true;
    // The device's half of the negotiation text; empty for the engine's default.
    std::string negotiateCapability;
    // 0 accepts connects; any other code refuses them with it.
    int32_t connectAnswer = 0;
    // Told the kind of every key, button and wheel action received ("kbd_press", …), never its key or text.
    std::function<void(const std::string& kind)> inputLog;
    // Told what the device copied toward the controlling computer ("text", "image", "files").
    std::function<void(const std::string& what)> copyLog;
    // What the files chord copies, made when it is typed; none: a note and a folder with one file.
    std::function<std::vector<SimClipboardFile>()> copiedFiles;
};
