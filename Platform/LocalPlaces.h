#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a file browser shows of this computer besides the files themselves: the user's name and standard folders,
// the mounted volumes and a readable type for an item.
class LocalPlaces {
public:
    enum class Folder { desktop, downloads, documents, pictures, music, movies };

    virtual ~LocalPlaces() = default;

    // The login name; empty when it cannot be told.
    [[nodiscard]] virtual std::string userShortName() const = 0;
    // Nothing when the folder is not configured or does not exist.
    [[nodiscard]] virtual std::optional<std::filesystem::path> standardFolder(Folder folder) const = 0;
    // Mount points of removable and extra volumes, in mount order.
    [[nodiscard]] virtual std::vector<std::filesystem::path> mountedVolumes() const = 0;
    // The localized description of the item's type, by its name (the caller knows whether it is a folder); nothing
    // when no type is known.
    [[nodiscard]] virtual std::optional<std::string> typeDescription(const std::filesystem::path& path,
                                                                     bool isDirectory) const = 0;

    // The program installs its back-end; without one every answer is empty.
    [[nodiscard]] static std::shared_ptr<LocalPlaces> shared();
    static void setShared(std::shared_ptr<LocalPlaces> places);
};
