/*
 * Guards the strings, the header callback and the plug-in list with one mutex, so a reader on any
 * thread sees a whole value. Getters return copies, which stay valid while another thread replaces
 * the field.
 */
#include "MorvithSDK/MorvithConfig.h"

namespace Morvith {

std::string MorvithConfig::vantorURL() const {
    std::lock_guard lock(mutex_);
    return vantorURL_;
}

void MorvithConfig::setVantorURL(std::string url) {
    std::lock_guard lock(mutex_);
    vantorURL_ = std::move(url);
}

std::string MorvithConfig::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void MorvithConfig::setPath(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

// The copy lets the caller run the provider after the lock is released, so a provider may itself
// use this configuration.
MorvithConfig::HeaderProvider MorvithConfig::getRequestHeader() const {
    std::lock_guard lock(mutex_);
    return getRequestHeader_;
}

void MorvithConfig::setGetRequestHeader(HeaderProvider provider) {
    std::lock_guard lock(mutex_);
    getRequestHeader_ = std::move(provider);
}

std::vector<std::shared_ptr<RequestPlugin>> MorvithConfig::requestPlugins() const {
    std::lock_guard lock(mutex_);
    return requestPlugins_;
}

void MorvithConfig::setRequestPlugins(std::vector<std::shared_ptr<RequestPlugin>> plugins) {
    std::lock_guard lock(mutex_);
    requestPlugins_ = std::move(plugins);
}

} // namespace Morvith
