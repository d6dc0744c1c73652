#pragma once

#include "DevService/DevServiceHook.h"
#include "DevService/DevServiceRouting.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The event service's batch endpoint and the analytics service (project configuration and compressed uploads).
// They are answered before the API's own routes: a batch is a JSON array, and the analytics requests carry
// credentials of their own instead of a signature.
namespace DevServiceAnalytics {

inline constexpr std::string_view kBatchPath = "/api/v1/event/report/batch";
inline constexpr std::string_view kConfigPath = "/sdk/project_config";
inline constexpr std::string_view kUploadPath = "/sdk/events";

// The project the analytics service hands out; its upload address is DevService's own.
inline constexpr std::string_view kProjectName = "velkor-dev";
inline constexpr std::string_view kProjectSecret = "dev-project-secret";
inline constexpr std::string_view kAuthUser = "velkor-dev-uploader";
inline constexpr std::string_view kAuthToken = "dev-upload-token";
inline constexpr std::int64_t kSessionContinueInterval = 30;

// The reply to a request of these endpoints; nothing for any other request.
[[nodiscard]] std::optional<DevServiceReply> answer(DevServiceCore& core, std::string_view method,
                                                    std::string_view path, std::string_view query,
                                                    const std::map<std::string, std::string>& headers,
                                                    const std::string& body, const std::string& address);

// What arrived at one of the paths, in order: each body as JSON text, compressed uploads inflated.
[[nodiscard]] std::vector<std::string> received(const DevServiceHook& hook, std::string_view path);

} // namespace DevServiceAnalytics
