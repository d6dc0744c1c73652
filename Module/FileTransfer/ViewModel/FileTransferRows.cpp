#include "Module/FileTransfer/ViewModel/FileTransferRows.h"

#include "Extension/Int64+ByteSize.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/LocalPlaces.h"
#include "Proto/CompressedList.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <google/protobuf/arena.h>
#include <limits>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string FileTransferRows::dateText(double secondsSince1970) {
    // A peer's time out of the clock's range has no date; converting it would be undefined.
    if (!(secondsSince1970 > -1e15 && secondsSince1970 < 1e15))
        return "--";
    const std::time_t time = std::time_t(secondsSince1970);
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return "--";
    char text[64];
    return std::strftime(text, sizeof text, "%Y年%m月%d日", &local) ? std::string(text) : std::string("--");
}

FileTransferModel FileTransferRows::remote(const VexoPb_FileEntry& entry) {
    const int type = int(entry.entry_type());
    FileTransferModel row;
    row.transferType = FileTransferListType::remote;
    row.name = entry.name();
    switch (type) {
    case vexo_pb::FT_Dir:
        row.icon = FileTransferIcon{FileTransferIcon::Source::asset, "icon_file_folder"};
        break;
    case vexo_pb::FT_DirLink:
        row.icon = FileTransferIcon{FileTransferIcon::Source::asset, "icon_file_shortcut"};
        break;
    case vexo_pb::FT_DirDrive:
        row.icon = FileTransferIcon{FileTransferIcon::Source::asset, "icon_file_disk"};
        break;
    case vexo_pb::FT_File:
    case vexo_pb::FT_FileLink:
        row.icon = fileTransferAssetIcon(entry.icon_type());
        break;
    default:
        row.icon = FileTransferIcon{FileTransferIcon::Source::asset, "icon_file_other"};
    }
    const bool folder = type == vexo_pb::FT_Dir || type == vexo_pb::FT_DirDrive;
    // Sizes past the signed range are shown as the largest one.
    const auto size = int64_t(std::min<uint64_t>(entry.size(), uint64_t(std::numeric_limits<int64_t>::max())));
    row.sizeDes = folder ? std::string("--") : byteSizeText(size);
    row.size = folder ? 0 : size;
    if (type == vexo_pb::FT_Dir) {
        row.type = "folder";
    } else {
        std::string tag = entry.icon_type();
        std::erase(tag, '.');
        row.type = tag;
    }
    if (entry.modified_time() != 0) {
        row.time = dateText(double(entry.modified_time()));
        row.modificationDate = double(entry.modified_time());
    } else {
        row.time = "--";
    }
    row.path = entry.full_path();
    row.remoteType = type;
    row.isDirectory = folder;
    return row;
}

std::vector<FileTransferModel> FileTransferRows::remoteListing(const VexoPb_FileDirectory& listing, bool compressed) {
    std::vector<FileTransferModel> rows;
    const auto fill = [&rows](const auto& entries) {
        rows.reserve(std::size_t(entries.size()));
        for (const auto& entry : entries)
            rows.push_back(remote(entry));
    };
    if (!compressed) {
        fill(listing.entries());
        return rows;
    }
    // Large listings arrive compressed: their entries live in one arena rather than in a heap block each.
    google::protobuf::Arena arena;
    auto* data = google::protobuf::Arena::CreateMessage<VexoPb_DirectoryData>(&arena);
    if (CompressedList::read(listing.dir_data(), *data))
        fill(data->entries());
    return rows;
}

std::optional<FileTransferModel> FileTransferRows::local(const fs::path& path, const LocalPlaces* places) {
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0)
        return std::nullopt;
    FileTransferModel row;
    row.transferType = FileTransferListType::local;
    row.name = path.filename().string();
    if (row.name.empty())
        row.name = LocalizedTable::text("FileTrans.unknownName");
    const bool ownFolder = S_ISDIR(own.st_mode);
    if (ownFolder) {
        row.sizeDes = "--";
    } else {
        row.size = int64_t(own.st_size);
        row.sizeDes = byteSizeText(int64_t(own.st_size));
    }
    // Links are followed so that a link to a folder opens like a folder; anything else is what lstat saw.
    const bool folder = S_ISLNK(own.st_mode) ? FileTransferFileUntil::isDirectory(path) : ownFolder;
    std::optional<std::string> description = places ? places->typeDescription(path, folder) : std::nullopt;
    if (!description) {
        const auto extension = path.extension().string();
        description = extension.empty() ? std::string() : extension.substr(1);
    }
    row.type = description;
    // Known now, with the listing: a repaint asking the file system for the item's icon would wait as long as the
    // folder's mount hangs, on the main thread.
    const auto extension = path.extension().string();
    if (folder)
        row.icon = FileTransferIcon{FileTransferIcon::Source::typeIdentifier, "public.folder"};
    else if (extension.size() > 1)
        row.icon = FileTransferIcon{FileTransferIcon::Source::fileExtension, extension.substr(1)};
    else
        row.icon = FileTransferIcon{FileTransferIcon::Source::typeIdentifier, "public.item"};
    const double modified = double(own.st_mtim.tv_sec) + double(own.st_mtim.tv_nsec) / 1e9;
    row.time = dateText(modified);
    row.modificationDate = modified;
    row.path = path.string();
    row.transferUrl = FileTransferFileUntil::fileURL(path);
    row.isDirectory = folder;
    return row;
}

std::optional<std::vector<FileTransferModel>> FileTransferRows::localFolder(const fs::path& folder,
                                                                            const LocalPlaces* places) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return std::nullopt;
    std::vector<FileTransferModel> rows;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return std::nullopt;
        const auto& path = it->path();
        if (path.filename().string().starts_with('.'))
            continue;
        auto row = local(path, places);
        if (!row)
            return std::nullopt;
        rows.push_back(std::move(*row));
    }
    if (error)
        return std::nullopt;
    return rows;
}

std::string FileTransferRows::remoteURL(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/?";
    std::string url;
    for (unsigned char c : path) {
        if (std::isalnum(c) && c < 0x80) {
            url += char(c);
        } else if (kAllowed.find(char(c)) != std::string_view::npos) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}
