#pragma once

#include <optional>
#include <string_view>

// Which pane a send button belongs to: local sends (uploads), remote receives (downloads).
enum class FileTransferSentType { local, remote };

[[nodiscard]] constexpr std::string_view rawValue(FileTransferSentType type) {
    return type == FileTransferSentType::local ? "local" : "remote";
}

// Only the exact raw texts name a type.
[[nodiscard]] constexpr std::optional<FileTransferSentType> fileTransferSentType(std::string_view raw) {
    if (raw == "local")
        return FileTransferSentType::local;
    if (raw == "remote")
        return FileTransferSentType::remote;
    return std::nullopt;
}
