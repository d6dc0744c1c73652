#pragma once

#include <filesystem>
#include <string>

// Paths inside the program's own folder of Application Support.
class FilePathUtils final {
public:
    FilePathUtils() = delete;

    // Application Support followed by the program's folder name, when one is set.
    [[nodiscard]] static std::filesystem::path programFolder();
    // Names the program's folder (the running program's bundle identifier), so each program keeps its own
    // files; set at start-up, before anything asks for a path. Until then the program folder is Application
    // Support itself.
    static void setProgramFolderName(std::string name);
    // Where the program's logs and crash reports go: the state folder followed by the program's folder name.
    [[nodiscard]] static std::filesystem::path programStateFolder();

    // The program folder followed by `name`. When nothing exists there yet, creates a folder (with the missing
    // folders above it) when `create` is true, else an empty file; both private to the user. A failed creation is not reported: the path
    // is returned either way.
    [[nodiscard]] static std::string applicationSupportPath(const std::string& name, bool create);
};
