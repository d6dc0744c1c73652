#include "Module/FileTransfer/View/FileTransferShortcutMenu.h"

#include <algorithm>

namespace FileTransferShortcutMenu {

std::vector<FileTransferShortcutModel> withCurrentPlace(std::vector<FileTransferShortcutModel> list,
                                                        const std::string& currentPath) {
    // A separator means the tail holds the current folder of an earlier opening.
    if (std::any_of(list.begin(), list.end(), isGap))
        list.resize(list.size() - std::min<std::size_t>(2, list.size()));
    const bool known = std::any_of(list.begin(), list.end(), [&](const FileTransferShortcutModel& entry) {
        return entry.path && *entry.path == currentPath;
    });
    if (!known) {
        list.push_back({std::nullopt, std::nullopt, std::nullopt, true});
        list.push_back({currentPath, currentPath, "folder", std::nullopt});
    }
    return list;
}

std::vector<Row> rows(const std::vector<FileTransferShortcutModel>& list, const std::optional<std::string>& currentPath,
                      double maxWidth, const Measure& measure) {
    std::vector<Row> result;
    bool hasSeparator = false;
    for (const auto& entry : list) {
        if (isGap(entry)) {
            result.push_back({Row::Kind::separator, {}, std::nullopt, false, std::nullopt});
            result.push_back({Row::Kind::locationHeader, {}, std::nullopt, false, std::nullopt});
            hasSeparator = true;
            continue;
        }
        Row row;
        row.title = cutTitle(entry.name.value_or(""), maxWidth, measure);
        row.iconType = entry.iconType;
        row.checked = entry.path == currentPath;
        result.push_back(std::move(row));
    }
    if (hasSeparator)
        result.back().toolTip = list.back().path.value_or("");
    return result;
}

std::string cutTitle(const std::string& text, double maxWidth, const Measure& measure) {
    if (measure(text) <= maxWidth)
        return text;
    const double room = maxWidth - measure(kEllipsis);
    std::string rest = text;
    while (!rest.empty() && measure(rest) > room) {
        // One character off the end: back over UTF-8 continuation bytes to its lead byte.
        auto end = rest.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80)
            --end;
        rest.resize(end);
    }
    return rest + std::string(kEllipsis);
}

std::optional<std::string> pathForTitle(const std::vector<FileTransferShortcutModel>& list, const std::string& title) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const FileTransferShortcutModel& entry) {
        return entry.name && *entry.name == title;
    });
    if (found == list.end())
        return std::nullopt;
    return found->path;
}

} // namespace FileTransferShortcutMenu
