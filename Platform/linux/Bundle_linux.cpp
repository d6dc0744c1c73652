#include "Platform/Bundle.h"
#include "Platform/BundleConstants.h"

#include <system_error>

namespace fs = std::filesystem;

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
