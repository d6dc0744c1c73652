#include "DevService/DevServiceHook.h"

void DevServiceHook::setPackage(const std::string& name, std::string bytes) {
    std::lock_guard lock(core_->mutex);
    core_->packages[name] = std::make_shared<const std::string>(std::move(bytes));
}

void DevServiceHook::holdPackagesAfter(std::optional<size_t> bytes) {
    std::lock_guard lock(core_->mutex);
    core_->packageHoldAfter = bytes;
}
