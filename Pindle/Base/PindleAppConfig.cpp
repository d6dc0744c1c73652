#include "Pindle/Base/PindleAppConfig.h"

namespace Pindle {

std::string PindleAppConfig::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

void PindleAppConfig::setAppKey(std::string key) {
    std::lock_guard lock(mutex_);
    appKey_ = std::move(key);
}

std::string PindleAppConfig::apiHost() const {
    std::lock_guard lock(mutex_);
    return apiHost_;
}

void PindleAppConfig::setApiHost(std::string host) {
    std::lock_guard lock(mutex_);
    apiHost_ = std::move(host);
}

std::optional<std::string> PindleAppConfig::uid() const {
    std::lock_guard lock(mutex_);
    return uid_;
}

void PindleAppConfig::setUid(std::optional<std::string> uid) {
    std::lock_guard lock(mutex_);
    uid_ = std::move(uid);
}

double PindleAppConfig::uploadTimeInterval() const {
    std::lock_guard lock(mutex_);
    return uploadTimeInterval_;
}

void PindleAppConfig::setUploadTimeInterval(double seconds) {
    std::lock_guard lock(mutex_);
    uploadTimeInterval_ = seconds;
}

std::optional<AnyValue::Map> PindleAppConfig::globalExtraPrameters() const {
    std::lock_guard lock(mutex_);
    return globalExtraPrameters_;
}

void PindleAppConfig::setGlobalExtraPrameters(std::optional<AnyValue::Map> parameters) {
    std::lock_guard lock(mutex_);
    globalExtraPrameters_ = std::move(parameters);
}

PindleAppConfig::ParametersProvider PindleAppConfig::globalExtraPrametersProvider() const {
    std::lock_guard lock(mutex_);
    return globalExtraPrametersProvider_;
}

void PindleAppConfig::setGlobalExtraPrametersProvider(ParametersProvider provider) {
    std::lock_guard lock(mutex_);
    globalExtraPrametersProvider_ = std::move(provider);
}

bool PindleAppConfig::shouldAutoPushPageViewEvent() const {
    std::lock_guard lock(mutex_);
    return shouldAutoPushPageViewEvent_;
}

void PindleAppConfig::setShouldAutoPushPageViewEvent(bool value) {
    std::lock_guard lock(mutex_);
    shouldAutoPushPageViewEvent_ = value;
}

CustomLogger PindleAppConfig::customLogger() const {
    std::lock_guard lock(mutex_);
    return customLogger_;
}

void PindleAppConfig::setCustomLogger(CustomLogger logger) {
    {
        std::lock_guard lock(mutex_);
        customLogger_ = logger;
    }
    setModuleLogger(std::move(logger));
}

} // namespace Pindle
