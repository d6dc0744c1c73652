#pragma once

#include <filesystem>

// Where downloads from the service are saved.
class DownLoadFileManager final {
public:
    DownLoadFileManager() = delete;

    // The user's Documents folder (the temporary folder when there is none) followed by "Sarnoth/". Not created
    // here: the download creates it when it saves into it.
    [[nodiscard]] static std::filesystem::path downloadFolder();
};
