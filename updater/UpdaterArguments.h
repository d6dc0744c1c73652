#pragma once

#include <map>
#include <string>
#include <vector>

namespace VelkorUpdater {

// The launch arguments: after the program path, keys and values alternate.
struct UpdaterArguments {
    std::map<std::string, std::string> pairs;
    // False when a last key has no value: the pairs before it are kept.
    bool complete = true;

    // `arguments` is the whole argument vector, the program path first. A key given twice keeps its last value.
    [[nodiscard]] static UpdaterArguments parse(const std::vector<std::string>& arguments);
    // The pairs' text form for the log, with the values of "userID" and "deviceID" masked.
    [[nodiscard]] static std::string logText(const std::map<std::string, std::string>& pairs);
};

} // namespace VelkorUpdater
