#pragma once

#include <filesystem>

// The program's standard folders (XDG). "Application Support" is $XDG_DATA_HOME/Velkor.
// Folders are returned, not created; callers create what they write into.
class Paths final {
public:
    Paths() = delete;

    static std::filesystem::path home();
    static std::filesystem::path applicationSupport(); // $XDG_DATA_HOME/Velkor
    static std::filesystem::path config();             // $XDG_CONFIG_HOME/Velkor
    static std::filesystem::path caches();             // $XDG_CACHE_HOME/Velkor
    static std::filesystem::path state();              // $XDG_STATE_HOME/Velkor: logs and crash reports
    static std::filesystem::path documents();          // xdg-user-dirs DOCUMENTS, else ~/Documents
    static std::filesystem::path downloads();          // xdg-user-dirs DOWNLOAD, else ~/Downloads
    static std::filesystem::path desktop();            // xdg-user-dirs DESKTOP, else ~/Desktop
    static std::filesystem::path pictures();           // xdg-user-dirs PICTURES, else ~/Pictures
    static std::filesystem::path music();              // xdg-user-dirs MUSIC, else ~/Music
    static std::filesystem::path videos();             // xdg-user-dirs VIDEOS, else ~/Videos
    static std::filesystem::path autostart();          // $XDG_CONFIG_HOME/autostart
    static std::filesystem::path temporary();

    // Tests point every folder into one root (home, data, config, cache, state under it); empty restores the real ones.
    static void setRootForTesting(const std::filesystem::path& root);
};
