#include "Common/Tools/FilePathUtils.h"

#include "Platform/Paths.h"

#include <fstream>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
std::string gProgramFolderName;
} // namespace

fs::path FilePathUtils::programFolder() {
    std::string name;
    {
        std::lock_guard lock(gMutex);
        name = gProgramFolderName;
    }
    const fs::path support = Paths::applicationSupport();
    return name.empty() ? support : support / name;
}

void FilePathUtils::setProgramFolderName(std::string name) {
    std::lock_guard lock(gMutex);
    gProgramFolderName = std::move(name);
}

std::string FilePathUtils::applicationSupportPath(const std::string& name, bool create) {
    const fs::path path = programFolder() / name;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) {
        if (create) {
            fs::create_directories(path, error);
        } else {
            std::ofstream file(path, std::ios::binary | std::ios::app);
        }
    }
    return path.string();
}
