#pragma once

#include <optional>
#include <string>

// One entry of the navigation list beside a file table: a place, or a separator when isGap is true.
struct FileTransferShortcutModel {
    std::optional<std::string> name;
    std::optional<std::string> path;
    // Picks the icon: the asset icon on the peer's side, the system icon on this side.
    std::optional<std::string> iconType;
    std::optional<bool> isGap;
};
