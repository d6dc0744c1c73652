/*
 * Works out the program's folders from environment variables, the user-dirs.dirs file and fixed
 * fallbacks under the home folder. Each folder function looks at the test root first, either
 * itself or by way of home(), and a root set there hides the real environment. Results are not
 * cached, so a changed variable shows on the next call. The test root is the only shared state,
 * and gMutex guards it.
 */
#include "Platform/Paths.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
fs::path gTestRoot;

// Returns a copy, so callers go on using it after the lock is released, even if another thread
// replaces the root.
fs::path testRoot() {
    std::lock_guard lock(gMutex);
    return gTestRoot;
}

// A variable set to empty text counts as unset.
fs::path env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

// An XDG variable counts only when it holds an absolute path.
fs::path xdg(const char* name, const fs::path& fallback) {
    // An empty path is not absolute, so unset and relative values both end in the fallback.
    fs::path value = env(name);
    return value.is_absolute() ? value : fallback;
}

// Reads XDG_<name>_DIR from user-dirs.dirs ("$HOME/Documents" form).
fs::path userDir(const char* key, const char* fallbackName) {
    const fs::path home = Paths::home();
    // Under a test root the user's own file is not read: documents() is then root/home/Documents.
    if (testRoot().empty()) {
        // If the file can't be opened, the loop ends at once and the fallback name is used.
        std::ifstream in(xdg("XDG_CONFIG_HOME", home / ".config") / "user-dirs.dirs");
        const std::string prefix = std::string("XDG_") + key + "_DIR=";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) != 0)
                continue;
            std::string value = line.substr(prefix.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // XDG_DOWNLOAD_DIR="$HOME/Files" leaves $HOME/Files without its quotes, then home /
            // "Files". The slash is cut off too, because appending an absolute path would replace
            // home.
            if (value.rfind("$HOME/", 0) == 0)
                return home / value.substr(6);
            // A value in neither form is passed over, and later lines may still match.
            if (!value.empty() && value.front() == '/')
                return fs::path(value);
        }
    }
    return home / fallbackName;
}

} // namespace

fs::path Paths::home() {
    if (auto root = testRoot(); !root.empty())
        return root / "home";
    fs::path home = env("HOME");
    return home.empty() ? fs::temp_directory_path() : home;
}

fs::path Paths::applicationSupport() {
    if (auto root = testRoot(); !root.empty())
        return root / "data" / "Velkor";
    return xdg("XDG_DATA_HOME", home() / ".local" / "share") / "Velkor";
}

fs::path Paths::config() {
    if (auto root = testRoot(); !root.empty())
        return root / "config" / "Velkor";
    return xdg("XDG_CONFIG_HOME", home() / ".config") / "Velkor";
}

fs::path Paths::caches() {
    if (auto root = testRoot(); !root.empty())
        return root / "cache" / "Velkor";
    return xdg("XDG_CACHE_HOME", home() / ".cache") / "Velkor";
}

fs::path Paths::state() {
    if (auto root = testRoot(); !root.empty())
        return root / "state" / "Velkor";
    return xdg("XDG_STATE_HOME", home() / ".local" / "state") / "Velkor";
}

fs::path Paths::autostart() {
    if (auto root = testRoot(); !root.empty())
        return root / "config" / "autostart";
    // No program folder here: the desktop's autostart folder is shared by all programs.
    return xdg("XDG_CONFIG_HOME", home() / ".config") / "autostart";
}

fs::path Paths::documents() { return userDir("DOCUMENTS", "Documents"); }
fs::path Paths::downloads() { return userDir("DOWNLOAD", "Downloads"); }
fs::path Paths::desktop() { return userDir("DESKTOP", "Desktop"); }
fs::path Paths::pictures() { return userDir("PICTURES", "Pictures"); }
fs::path Paths::music() { return userDir("MUSIC", "Music"); }
fs::path Paths::videos() { return userDir("VIDEOS", "Videos"); }

fs::path Paths::temporary() {
    if (auto root = testRoot(); !root.empty())
        return root / "tmp";
    return fs::temp_directory_path();
}

void Paths::setRootForTesting(const fs::path& root) {
    std::lock_guard lock(gMutex);
    gTestRoot = root;
}
