#pragma once

#include <string>
#include <string_view>

// An icon named by what it shows; the Qt layer turns it into an image (an asset, or a theme icon for a type).
struct FileTransferIcon {
    enum class Source {
        // One of the program's own images, by asset name.
        asset,
        // The desktop's icon for a type identifier ("public.folder", "com.adobe.pdf").
        typeIdentifier,
        // The desktop's icon for a four-character folder or item code ("tDsk", "hdsk").
        hfsCode,
        // The desktop's icon for a bare file extension ("exe").
        fileExtension,
        // The desktop's icon for the item at this local path.
        filePath,
    };
    Source source = Source::asset;
    std::string name;

    friend bool operator==(const FileTransferIcon&, const FileTransferIcon&) = default;
};

// The asset icon for a type word or file name from the peer; "icon_file_other" when nothing matches.
[[nodiscard]] FileTransferIcon fileTransferAssetIcon(std::string_view fileName);
// The system icon for a type word or file name on this side; the generic item when nothing matches.
[[nodiscard]] FileTransferIcon fileTransferSystemIcon(std::string_view fileName);
