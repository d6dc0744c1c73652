#include "Module/HomeDevice/ViewModel/HomeDeviceAppCache.h"

#include "Common/Log/Log.h"
#include "Common/Tools/StoreLocalFile.h"
#include "Platform/Bundle.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"

namespace fs = std::filesystem;

namespace HomeDeviceAppCache {

namespace {

const std::vector<std::string>& allowedClasses() {
    static const std::vector<std::string> classes{std::string(ApplicationListResponse::archiveClassName)};
    return classes;
}

} // namespace

fs::path folder() {
    const auto bundle = Bundle::main();
    const std::string identifier = bundle ? bundle->bundleIdentifier() : std::string();
    return Paths::caches() / identifier / "Cache";
}

std::string fileName(const std::string& deviceId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "application";
    for (unsigned char c : deviceId) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain) {
            name += char(c);
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
        }
    }
    return name;
}

std::optional<ApplicationListResponse> read(const std::string& deviceId) {
    return StoreLocalFile::getDataFromFile<ApplicationListResponse>(folder() / fileName(deviceId), allowedClasses());
}

void save(const std::string& deviceId, const ApplicationListResponse& response) {
    const fs::path dir = folder();
    const fs::path file = dir / fileName(deviceId);
    // Coded here: the records are shared with the main thread, which goes on numbering them.
    auto contents = response.archive();
    std::optional<StoreLocalFile::Archive> archive;
    if (contents)
        archive = StoreLocalFile::Archive{std::string(ApplicationListResponse::archiveClassName), std::move(*contents)};
    DispatchQueue::global().async([dir, file, archive = std::move(archive)] {
        std::error_code ignored;
        fs::create_directories(dir, ignored);
        StoreLocalFile::saveDataToFile(archive, file);
    });
}

} // namespace HomeDeviceAppCache
