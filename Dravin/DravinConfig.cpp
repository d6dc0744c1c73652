#include "Dravin/DravinConfig.h"

#include "Dravin/Dravin.h"

#include <mutex>

namespace Dravin {

namespace {

// Host names of the file store, kept as Base64 like the rest of the built-in addresses.
constexpr const char* kDevelopmentHost = "dXAtZGV2LnZlbGtvci5leGFtcGxl";
constexpr const char* kPublicHost = "dXAudmVsa29yLmV4YW1wbGU=";
constexpr const char* kPrivateHost = "cHYudmVsa29yLmV4YW1wbGU=";

} // namespace

DravinConfig::DravinConfig(std::string projectName, Environment environment, FileAccessType accessType)
    : projectName(std::move(projectName)), environment(environment), accessType(accessType) {}

std::string DravinConfig::host() const {
    const char* encoded = kDevelopmentHost;
    if (environment == Environment::production)
        encoded = accessType == FileAccessType::privateAccess ? kPrivateHost : kPublicHost;
    return base64Decoded(encoded).value_or(std::string());
}

std::string DravinConfig::url() const {
    return "https://" + host() + "/" + projectName + "/file/new/";
}

std::shared_ptr<DravinConfig>& DravinConfig::shared() {
    static std::shared_ptr<DravinConfig> config =
        std::make_shared<DravinConfig>("", Environment::development, FileAccessType::publicAccess);
    return config;
}

} // namespace Dravin
