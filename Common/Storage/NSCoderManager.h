#pragma once

#include "Common/Storage/OnlineParameter.h"

#include <filesystem>
#include <optional>
#include <string>

// The online-parameter cache file: "Online_Parameter_Cache/<identifier>" in the program's Application Support
// folder, holding the record's JSON text. Older versions kept it in the Documents folder.
class NSCoderManager final {
public:
    NSCoderManager() = delete;

    static constexpr const char* kFolderName = "Online_Parameter_Cache";

    // Replaces the file through a temporary file, so a crash leaves the old content or the new, never a torn one.
    static void archiveOnlineParameter(const OnlineParameter& object, const std::string& identifier);
    [[nodiscard]] static std::optional<OnlineParameter> unarchiveOnlineParameter(const std::string& identifier);

    // Moves an old cache file from Documents into Application Support and deletes the old folder. True when
    // there was nothing to move or the move and deletion succeeded.
    [[nodiscard]] static bool moveDocumentCacheToAppFile();
    // Deletes the old folder in Documents, whatever it holds.
    static void removeDocumentCache();

    [[nodiscard]] static std::filesystem::path cacheFile(const std::string& identifier);
};
