#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferShortcutModel.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the path field's shortcut menu shows, without the widgets: the places of a side plus the current folder
// when it is none of them, the rows with their cut titles and check marks, and what choosing a row opens.
namespace FileTransferShortcutMenu {

// The width of a text drawn alone in the menu's font.
using Measure = std::function<double(std::string_view)>;

inline constexpr std::string_view kEllipsis = "\u2026";
inline constexpr double kTitleInset = 60;

struct Row {
    enum class Kind { item, separator, locationHeader };
    Kind kind = Kind::item;
    std::string title;
    std::optional<std::string> iconType;
    bool checked = false;
    std::optional<std::string> toolTip;

    friend bool operator==(const Row&, const Row&) = default;
};

[[nodiscard]] inline bool isGap(const FileTransferShortcutModel& entry) {
    return entry.isGap.value_or(false);
}

// The list with the current folder of an earlier opening dropped and, when the current path is none of the
// places, a separator and that folder appended.
[[nodiscard]] std::vector<FileTransferShortcutModel> withCurrentPlace(std::vector<FileTransferShortcutModel> list,
                                                                      const std::string& currentPath);

// The menu's rows in order: a separator entry gives a separator and the location header. Titles are cut to
// maxWidth; once a separator is in, the last row carries the last entry's path as its tooltip.
[[nodiscard]] std::vector<Row> rows(const std::vector<FileTransferShortcutModel>& list,
                                    const std::optional<std::string>& currentPath, double maxWidth,
                                    const Measure& measure);

// The text as it stands when it fits; otherwise as many of its leading characters as fit beside "…", then "…".
[[nodiscard]] std::string cutTitle(const std::string& text, double maxWidth, const Measure& measure);

// The path of the first named entry with that title; nothing when there is none or it has no path.
[[nodiscard]] std::optional<std::string> pathForTitle(const std::vector<FileTransferShortcutModel>& list,
                                                      const std::string& title);

} // namespace FileTransferShortcutMenu
