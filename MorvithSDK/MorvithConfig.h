#pragma once

#include "MorvithSDK/DebugLevel.h"
#include "MorvithSDK/RequestPlugin.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Morvith {

// The event library's configuration, shared by reference: the library keeps the instance it is given and sees
// later changes. Read once at set-up: logCapacity, uploadTimeInterval. Read when the first upload builds its
// plug-in list: requestPlugins, logLevel. Read for every batch or retry: retryTime, retryTimeInterval. Read for
// every request: vantorURL, path, getRequestHeader. Every field may be read and written from any thread.
class MorvithConfig final {
public:
    using HeaderProvider = std::function<std::optional<std::map<std::string, std::string>>()>;

    MorvithConfig() = default;

    [[nodiscard]] std::string vantorURL() const;
    void setVantorURL(std::string url);
    [[nodiscard]] std::string path() const;
    void setPath(std::string path);
    [[nodiscard]] HeaderProvider getRequestHeader() const;
    void setGetRequestHeader(HeaderProvider provider);
    [[nodiscard]] std::vector<std::shared_ptr<RequestPlugin>> requestPlugins() const;
    void setRequestPlugins(std::vector<std::shared_ptr<RequestPlugin>> plugins);

    // Batch size: at least 1.
    std::atomic<std::int64_t> logCapacity{2};
    std::atomic<double> uploadTimeInterval{10.0};
    // How many times a batch is sent again after a transport failure, and the delay before each time.
    std::atomic<std::int64_t> retryTime{1};
    std::atomic<double> retryTimeInterval{20.0};
    std::atomic<DebugLevel> logLevel{DebugLevel::info};

private:
    mutable std::mutex mutex_;
    std::string vantorURL_;
    std::string path_;
    HeaderProvider getRequestHeader_;
    std::vector<std::shared_ptr<RequestPlugin>> requestPlugins_;
};

} // namespace Morvith
