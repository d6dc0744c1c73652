#pragma once

#include "Platform/LocalPlaces.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The user from the password database, folders from xdg-user-dirs, volumes from the mount table (under
// /media/$USER, /run/media/$USER and /mnt) and types from the shared MIME database, by name only.
class LinuxLocalPlaces final : public LocalPlaces {
public:
    std::string userShortName() const override;
    std::optional<std::filesystem::path> standardFolder(Folder folder) const override;
    std::vector<std::filesystem::path> mountedVolumes() const override;
    std::optional<std::string> typeDescription(const std::filesystem::path& path, bool isDirectory) const override;

    // The volumes of a mount table's text (fstab format) for a user.
    [[nodiscard]] static std::vector<std::filesystem::path> volumesOf(const std::string& mountTable,
                                                                      const std::string& user);

private:
    struct Comments {
        std::mutex mutex;
        std::map<std::string, std::string> byType;
    };
    std::shared_ptr<Comments> comments_ = std::make_shared<Comments>();
};
