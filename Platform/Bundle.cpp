#include "Platform/Bundle.h"

#include "Platform/BundleConstants.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

std::mutex gMainMutex;
std::shared_ptr<Bundle> gMain;

} // namespace

std::optional<fs::path> installedResourcePath() {
    std::error_code error;
    // An installed program sits in <prefix>/bin with its resources in <prefix>/share/velkor.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path installed = program.parent_path().parent_path() / BundleConstants::kInstalledResources;
        if (fs::is_directory(installed, error))
            return installed;
    }
    fs::path source = BundleConstants::kSourceResources;
    if (fs::is_directory(source, error))
        return source;
    return std::nullopt;
}

Bundle::Bundle(BundleInfo info) : info_(std::move(info)) {}

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    if (!info_.resourcePath || name.empty())
        return std::nullopt;
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    fs::path path = *info_.resourcePath / file;
    std::error_code error;
    if (!fs::exists(path, error))
        return std::nullopt;
    return path;
}

std::optional<fs::path> Bundle::languageBundle() const {
    std::lock_guard lock(mutex_);
    return languageBundle_;
}

void Bundle::setLanguageBundle(std::optional<fs::path> folder) {
    std::lock_guard lock(mutex_);
    languageBundle_ = std::move(folder);
}

std::shared_ptr<Bundle> Bundle::fromBuild(std::string bundleIdentifier) {
    BundleInfo info;
    info.bundleIdentifier = std::move(bundleIdentifier);
    info.versionName = BundleConstants::kVersionName;
    info.versionCode = BundleConstants::kVersionCode;
    info.productLine = BundleConstants::kProductLine;
    info.resourcePath = installedResourcePath();
    return std::make_shared<Bundle>(std::move(info));
}

const char* Bundle::mainProgramIdentifier() {
    return BundleConstants::kBundleIdentifier;
}
const char* Bundle::updaterIdentifier() {
    return BundleConstants::kUpdaterBundleIdentifier;
}

std::shared_ptr<Bundle> Bundle::main() {
    std::lock_guard lock(gMainMutex);
    if (!gMain)
        gMain = fromBuild(BundleConstants::kBundleIdentifier);
    return gMain;
}

void Bundle::setMain(std::shared_ptr<Bundle> bundle) {
    std::lock_guard lock(gMainMutex);
    gMain = std::move(bundle);
}
