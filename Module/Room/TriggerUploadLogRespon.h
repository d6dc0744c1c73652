#pragma once

#include <optional>
#include <string>

// A request to upload logs, or the end of one.
struct TriggerUploadLogRespon {
    std::optional<std::string> collectId;
    std::optional<std::string> userDeviceId;
    std::optional<std::string> deviceId;
};
