#include "updater/Installer/Installation.h"

namespace fs = std::filesystem;

namespace VelkorUpdater {

namespace {

std::optional<fs::path> canonical(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::error_code error;
    fs::path path = fs::weakly_canonical(fs::path(text), error);
    if (error)
        return std::nullopt;
    // "…/bin/" and "…/bin" name the same folder.
    if (!path.has_filename() && path.has_parent_path())
        path = path.parent_path();
    return path;
}

} // namespace

std::optional<Installation> Installation::resolve(const std::string& appPath, const std::string& appFolder,
                                                  const std::string& appName, const fs::path& ownExecutable) {
    if (appName.empty() || appName == "." || appName == ".." || appName.find('/') != std::string::npos)
        return std::nullopt;
    std::error_code error;
    const fs::path own = fs::canonical(ownExecutable, error);
    if (error || own.parent_path().filename() != "bin")
        return std::nullopt;
    const fs::path bin = own.parent_path();
    const auto program = canonical(appPath);
    const auto folder = canonical(appFolder);
    if (!program || !folder || *folder != bin || *program != bin / appName)
        return std::nullopt;
    const fs::path root = bin.parent_path();
    if (root.empty() || root == root.root_path())
        return std::nullopt;
    return Installation{root, appName};
}

} // namespace VelkorUpdater
