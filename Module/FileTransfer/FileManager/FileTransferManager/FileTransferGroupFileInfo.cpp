#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferGroupFileInfo.h"

#include <charconv>

namespace {

const std::string* textOf(const FileTransferGroupFileInfo::KeyedArchive& archive, const std::string& key) {
    const auto found = archive.find(key);
    return found == archive.end() ? nullptr : std::get_if<std::string>(&found->second);
}

uint64_t numberOf(const FileTransferGroupFileInfo::KeyedArchive& archive, const std::string& key) {
    const auto* text = textOf(archive, key);
    uint64_t value = 0;
    if (!text)
        return 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size() ? value : 0;
}

} // namespace

FileTransferGroupFileInfo::KeyedArchive FileTransferGroupFileInfo::encodeWithCoder() const {
    KeyedArchive archive;
    archive["url"] = url;
    if (localUrl)
        archive["localUrl"] = *localUrl;
    archive["relPath"] = relPath;
    if (localBookData)
        archive["localBookData"] = *localBookData;
    archive["size"] = std::to_string(size);
    archive["modifiedTime"] = std::to_string(modifiedTime);
    archive["resumePoint"] = std::to_string(resumePoint);
    return archive;
}

std::shared_ptr<FileTransferGroupFileInfo> FileTransferGroupFileInfo::initWithCoder(const KeyedArchive& archive) {
    const auto* urlText = textOf(archive, "url");
    if (!urlText || urlText->empty())
        return nullptr;
    std::optional<std::string> local;
    if (const auto* text = textOf(archive, "localUrl"); text && !text->empty())
        local = *text;
    auto info = std::make_shared<FileTransferGroupFileInfo>(*urlText, local);
    if (const auto* text = textOf(archive, "relPath"))
        info->relPath = *text;
    if (const auto found = archive.find("localBookData"); found != archive.end()) {
        if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&found->second))
            info->localBookData = *bytes;
    }
    info->size = numberOf(archive, "size");
    info->modifiedTime = numberOf(archive, "modifiedTime");
    info->resumePoint = numberOf(archive, "resumePoint");
    return info;
}
