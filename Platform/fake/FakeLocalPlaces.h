#pragma once

#include "Platform/LocalPlaces.h"

#include <map>

// Places as the test sets them.
class FakeLocalPlaces final : public LocalPlaces {
public:
    std::string userName = "tester";
    std::map<Folder, std::filesystem::path> folders;
    std::vector<std::filesystem::path> volumes;
    // By extension ("txt"); a folder answers "Folder".
    std::map<std::string, std::string> descriptions;

    std::string userShortName() const override { return userName; }
    std::optional<std::filesystem::path> standardFolder(Folder folder) const override {
        const auto found = folders.find(folder);
        return found == folders.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<std::filesystem::path> mountedVolumes() const override { return volumes; }
    std::optional<std::string> typeDescription(const std::filesystem::path& path, bool isDirectory) const override {
        if (isDirectory)
            return "Folder";
        const auto extension = path.extension().string();
        const auto found = descriptions.find(extension.empty() ? "" : extension.substr(1));
        return found == descriptions.end() ? std::nullopt : std::optional(found->second);
    }
};
