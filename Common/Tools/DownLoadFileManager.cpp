/*
 * Works out the download path afresh on each call, from what exists on disk then.
 */
#include "Common/Tools/DownLoadFileManager.h"

#include "Platform/Paths.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path DownLoadFileManager::downloadFolder() {
    std::error_code error;
    fs::path base = Paths::documents();
    // With the error argument, a failed check counts as "not a folder" instead of throwing.
    if (!fs::is_directory(base, error))
        base = Paths::temporary();
    // The empty last part gives the path its trailing separator.
    return base / "Sarnoth" / "";
}
