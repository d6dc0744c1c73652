#include "updater/UpdaterArguments.h"

namespace VelkorUpdater {

UpdaterArguments UpdaterArguments::parse(const std::vector<std::string>& arguments) {
    UpdaterArguments result;
    for (size_t i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            result.complete = false;
            break;
        }
        result.pairs[arguments[i]] = arguments[i + 1];
    }
    return result;
}

std::string UpdaterArguments::logText(const std::map<std::string, std::string>& pairs) {
    std::string text = "[";
    bool first = true;
    for (const auto& [key, value] : pairs) {
        if (!first)
            text += ", ";
        first = false;
        const bool masked = (key == "userID" || key == "deviceID") && !value.empty();
        text += "\"" + key + "\": \"" + (masked ? std::string("***") : value) + "\"";
    }
    return text + "]";
}

} // namespace VelkorUpdater
