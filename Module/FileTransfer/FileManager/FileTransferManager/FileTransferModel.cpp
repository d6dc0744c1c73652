#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"

#include "Proto/VexoPb.h"

#include <filesystem>
#include <system_error>

namespace {

// UTF-16 units of UTF-8 text: one per code point, two above the basic plane.
std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++units;
        if (c >= 0xF0)
            ++units;
    }
    return units;
}

} // namespace

std::optional<FileTransferModel::TextRange> FileTransferModel::renameSelectionRange() const {
    if (transferType == FileTransferListType::remote && remoteType &&
        (*remoteType == vexo_pb::FT_Dir || *remoteType == vexo_pb::FT_DirDrive))
        return std::nullopt;
    if (transferType == FileTransferListType::local) {
        std::error_code error;
        if (path == "/" || std::filesystem::is_directory(path, error))
            return std::nullopt;
    }
    const auto dot = name.rfind('.');
    if (name.empty() || dot == std::string::npos || dot + 1 == name.size())
        return std::nullopt;
    const std::string suffix = name.substr(dot);
    std::string stem;
    for (std::size_t at = 0; at < name.size();) {
        if (name.compare(at, suffix.size(), suffix) == 0) {
            at += suffix.size();
        } else {
            stem += name[at];
            ++at;
        }
    }
    const auto found = name.find(stem);
    if (stem.empty() || found == std::string::npos)
        return std::nullopt;
    return TextRange{utf16Length(std::string_view(name).substr(0, found)), utf16Length(stem)};
}
