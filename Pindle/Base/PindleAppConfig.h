#pragma once

#include "Pindle/Base/AnyValue.h"
#include "Pindle/Base/PindleLog.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace Pindle {

// The program's side of the library's configuration. Shared by reference; every field may be read and written
// from any thread. Assigning the custom logger, on any instance, also installs it as the module-wide logger that
// the library log reads, so a logger stays in force when set-up replaces the configuration.
class PindleAppConfig final {
public:
    using ParametersProvider = std::function<std::optional<AnyValue::Map>()>;

    // The network client's placeholder address: the API host until set-up names the real one.
    static constexpr const char* kPlaceholderURL = "https://127.0.0.1";

    PindleAppConfig() = default;

    [[nodiscard]] std::string appKey() const;
    void setAppKey(std::string key);
    [[nodiscard]] std::string apiHost() const;
    void setApiHost(std::string host);
    [[nodiscard]] std::optional<std::string> uid() const;
    void setUid(std::optional<std::string> uid);
    [[nodiscard]] double uploadTimeInterval() const;
    void setUploadTimeInterval(double seconds);
    [[nodiscard]] std::optional<AnyValue::Map> globalExtraPrameters() const;
    void setGlobalExtraPrameters(std::optional<AnyValue::Map> parameters);
    [[nodiscard]] ParametersProvider globalExtraPrametersProvider() const;
    void setGlobalExtraPrametersProvider(ParametersProvider provider);
    [[nodiscard]] bool shouldAutoPushPageViewEvent() const;
    void setShouldAutoPushPageViewEvent(bool value);
    [[nodiscard]] CustomLogger customLogger() const;
    void setCustomLogger(CustomLogger logger);

private:
    mutable std::mutex mutex_;
    std::string appKey_;
    std::string apiHost_ = kPlaceholderURL;
    std::optional<std::string> uid_;
    double uploadTimeInterval_ = 3.0;
    std::optional<AnyValue::Map> globalExtraPrameters_;
    ParametersProvider globalExtraPrametersProvider_;
    bool shouldAutoPushPageViewEvent_ = true;
    CustomLogger customLogger_;
};

} // namespace Pindle
