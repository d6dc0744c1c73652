#include "Common/Storage/NSCoderManager.h"

#include "Common/Log/Log.h"
#include "Common/Tools/FilePathUtils.h"
#include "Platform/AtomicFile.h"
#include "Platform/Paths.h"
#include "Platform/PrivateFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "OnlineParameter";

fs::path cacheFolder() {
    return FilePathUtils::applicationSupportPath(NSCoderManager::kFolderName, true);
}

} // namespace

fs::path NSCoderManager::cacheFile(const std::string& identifier) {
    return cacheFolder() / identifier;
}

void NSCoderManager::archiveOnlineParameter(const OnlineParameter& object, const std::string& identifier) {
    const fs::path path = cacheFile(identifier);
    auto text = json::encode(object);
    if (!text) {
        Log::error(text.error().description());
        return;
    }
    // The parameters are the account's; other users have no business reading them.
    if (auto failure = AtomicFile::write(path, text.value(), 0600))
        Log::error(failure->description());
}

std::optional<OnlineParameter> NSCoderManager::unarchiveOnlineParameter(const std::string& identifier) {
    const fs::path path = cacheFolder() / identifier;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("The file " + path.filename().string() + " couldn't be opened because there is no such file.");
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto record = json::decode<OnlineParameter>(text);
    if (!record) {
        Log::error(record.error().description());
        return std::nullopt;
    }
    return std::move(record.value());
}

bool NSCoderManager::moveDocumentCacheToAppFile() {
    const fs::path documents = Paths::documents();
    if (documents.empty()) {
        Log::error("无法获取Document目录路径");
        return false;
    }
    const fs::path oldFolder = documents / kFolderName;
    const fs::path oldFile = oldFolder / kFileName;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(oldFile, error)))
        return true;
    const fs::path support = FilePathUtils::programFolder();
    if (support.empty()) {
        Log::error("无法获取Application Support目录路径");
        return false;
    }
    const fs::path newFile = support / kFolderName / kFileName;
    Log::info("开始移动文件");

    if (!fs::exists(fs::symlink_status(newFile.parent_path(), error))) {
        if (!PrivateFile::createFolder(newFile.parent_path())) {
            Log::error("移动文件失败: " + std::make_error_code(std::errc::permission_denied).message());
            return false;
        }
    }
    // A move never replaces a file that is already there.
    if (fs::exists(fs::symlink_status(newFile, error))) {
        Log::error("移动文件失败: " + std::make_error_code(std::errc::file_exists).message());
        return false;
    }
    fs::rename(oldFile, newFile, error);
    if (error) {
        Log::error("移动文件失败: " + error.message());
        return false;
    }
    fs::remove_all(oldFolder, error);
    if (error) {
        Log::error("删除文件失败: " + error.message());
        return false;
    }
    Log::info("删除文件成功");
    return true;
}

void NSCoderManager::removeDocumentCache() {
    const fs::path documents = Paths::documents();
    if (documents.empty()) {
        Log::error("无法获取Document目录路径");
        return;
    }
    const fs::path folder = documents / kFolderName;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)))
        return;
    fs::remove_all(folder, error);
    if (error)
        Log::error("删除无用文件夹失败: " + error.message());
    else
        Log::info("删除无用文件夹成功,路径为 path file://" + folder.string() + "/");
}
