#pragma once

#include "Pindle/Base/ProjectConfig.h"
#include "Pindle/Core/PindleRequestAPI.h"
#include "Pindle/Core/Transport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class DispatchQueue;

namespace Pindle {

// The outcome of one request: the body (empty without one), the status (404 until a reply sets it) and the
// transport failure, if any.
struct ApiResponse {
    std::string data;
    int statusCode = 404;
    std::optional<Error> error;
};

// Success: no transport failure and a status whose decimal form starts with "2".
struct ApiResponseType {
    bool success = false;
    ApiResponse response;
};

// Sends one request of the analytics service.
class NetworkManagerBase {
public:
    static constexpr double kTimeout = 60.0;

    NetworkManagerBase() = delete;

    // The completion runs on the queue. With gzip the upload's body is compressed when compression succeeds.
    static void request(const PindleRequestAPI& target, bool gzip, DispatchQueue& callbackQueue,
                        std::function<void(const ApiResponseType&)> completion);

    // What request() sends through: HTTPS through the program's HTTP client unless another was installed.
    static void setTransport(std::shared_ptr<Transport> transport);
    [[nodiscard]] static std::shared_ptr<Transport> transport();
};

// The library's link to its service: the project configuration (cached for a day) and gzip event uploads. Owns
// the serial request queue on which the event queue keeps its list.
class NetworkManager final : public NetworkManagerBase {
public:
    using ConfigCallback = std::function<void(std::optional<ProjectConfig>)>;

    static constexpr const char* kConfigCachedDateKey = "com.Pindle.udKey.configCachedDate";
    static constexpr const char* kConfigCachePrefix = "com.Pindle.udKey.appConfig_";
    static constexpr double kConfigLifetime = 86400.0;

    // "com.Pindle.Queue.requestQueue", for the life of the process.
    [[nodiscard]] static DispatchQueue& requestQueue();

    // From the cache when it is younger than a day (the callback then runs before this returns), otherwise
    // fetched, with the callback on the main queue.
    static void getConfig(bool force, const std::string& appKey, ConfigCallback callback);
    // Posts the batch gzip-compressed from the queue; the callback gets true when it was delivered.
    static void post(std::string eventsData, DispatchQueue& queue, std::function<void(bool)> callback);
    // A readable dump of an uncompressed batch in the library log, without the secret and with identifiers masked.
    static void log(std::string_view requestData);
};

} // namespace Pindle
