#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// What the running program knows about its own package: the build constants (identifier, version name and code,
// product line) and the folder of its installed resources.
struct BundleInfo {
    std::string bundleIdentifier;
    std::optional<std::string> versionName; // the short version text, e.g. 1.0.0
    std::optional<std::string> versionCode; // the build number
    std::string productLine;                // raw value of the product line the build belongs to
    std::optional<std::filesystem::path> resourcePath;
};

class Bundle final {
public:
    explicit Bundle(BundleInfo info);

    [[nodiscard]] const std::string& bundleIdentifier() const { return info_.bundleIdentifier; }
    [[nodiscard]] const std::optional<std::string>& versionName() const { return info_.versionName; }
    [[nodiscard]] const std::optional<std::string>& versionCode() const { return info_.versionCode; }
    [[nodiscard]] const std::string& productLine() const { return info_.productLine; }
    [[nodiscard]] const std::optional<std::filesystem::path>& resourcePath() const { return info_.resourcePath; }

    // The resource "<name>.<type>" (or "<name>" for an empty type) when it exists in the resource folder.
    [[nodiscard]] std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                                       std::string_view type) const;

    // The language resource folder chosen for localized texts, if any; lookups fall back to the bundle's own.
    [[nodiscard]] std::optional<std::filesystem::path> languageBundle() const;
    void setLanguageBundle(std::optional<std::filesystem::path> folder);

    // The bundle of a program of this build: build constants, resources found next to the installed program
    // (share/velkor) or, in a build tree, the source Resources folder.
    [[nodiscard]] static std::shared_ptr<Bundle> fromBuild(std::string bundleIdentifier);
    [[nodiscard]] static const char* mainProgramIdentifier();
    [[nodiscard]] static const char* updaterIdentifier();

    // The running program's bundle: the main program's unless another was installed (the updater installs its own).
    [[nodiscard]] static std::shared_ptr<Bundle> main();
    static void setMain(std::shared_ptr<Bundle> bundle);

private:
    BundleInfo info_;
    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> languageBundle_;
};

// The resource folder of the running program, by the rule of Bundle::fromBuild; nothing when there is none.
[[nodiscard]] std::optional<std::filesystem::path> installedResourcePath();
