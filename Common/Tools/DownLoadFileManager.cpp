#include "Common/Tools/DownLoadFileManager.h"

#include <system_error>

#include "Platform/Paths.h"

namespace fs = std::filesystem;

const fs::path& DownLoadFileManager::downloadFolder() {
    static const fs::path folder = [] {
        std::error_code error;
        fs::path base = Paths::documents();
        if (!fs::is_directory(base, error))
            base = Paths::temporary();
        return base / "Sarnoth" / "";
    }();
    return folder;
}
