#pragma once

#include "Common/Storage/Network/Response/ApplicationListResponse.h"

#include <filesystem>
#include <optional>
#include <string>

// One file per device with its last application list, so the row fills before the service answers.
namespace HomeDeviceAppCache {

// The caches folder, the program's identifier, then "Cache".
[[nodiscard]] std::filesystem::path folder();
// "application" and the device id, every byte outside [A-Za-z0-9_-] percent-encoded, so an id never names a path
// outside the folder.
[[nodiscard]] std::string fileName(const std::string& deviceId);

[[nodiscard]] std::optional<ApplicationListResponse> read(const std::string& deviceId);
// Written in the background; the previous file stays whole when the write fails.
void save(const std::string& deviceId, const ApplicationListResponse& response);

} // namespace HomeDeviceAppCache
