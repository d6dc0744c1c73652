#include "DevService/SimDevice/SimFileSystem.h"

#include "Common/Tools/Hash.h"
#include "DevService/SimDevice/SimFileSystem+Tasks.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/StringFalsePositives.h"
#include "Proto/CompressedList.h"
#include "Quarn/quarn.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultAlias = ":/Default";
constexpr std::string_view kDriveName = "C:";
constexpr const char* kNewFolderName = "New folder";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> splitComponents(std::string_view text) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (isSeparator(c)) {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

VELKOR_STRING_FALSE_POSITIVES_BEGIN
bool acceptableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos &&
           name.find_first_of("\\/:") == std::string::npos;
}
VELKOR_STRING_FALSE_POSITIVES_END

VexoPb_FileTransferFtpResponse operationResult(vexo_pb::FileTransferError error, const std::string& path = {}) {
    VexoPb_FileTransferFtpResponse response;
    auto* result = response.mutable_operation_result();
    result->set_file_error(error);
    result->set_path(path);
    return response;
}

uint64_t modifiedSeconds(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? uint64_t(std::max<time_t>(info.st_mtim.tv_sec, 0)) : 0;
}

} // namespace

SimFileSystem::SimFileSystem(Send send, After after, std::function<FeatureLevels()> levels)
    : send_(std::move(send)), after_(std::move(after)), levels_(std::move(levels)) {
    std::string pattern = (fs::temp_directory_path() / "velkor-simfs-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        root_ = pattern;
    std::error_code error;
    fs::create_directories(defaultFolder(), error);
    fs::create_directories(root_ / "upload-temp", error);
}

SimFileSystem::~SimFileSystem() {
    std::error_code error;
    if (!root_.empty())
        fs::remove_all(root_, error);
}

fs::path SimFileSystem::driveFolder() const {
    return root_ / "C";
}

fs::path SimFileSystem::defaultFolder() const {
    return driveFolder() / "Default";
}

std::optional<fs::path> SimFileSystem::hostPath(std::string_view devicePath) const {
    if (devicePath.find('\0') != std::string_view::npos)
        return std::nullopt;
    fs::path base;
    std::string_view rest;
    if (devicePath.substr(0, kDefaultAlias.size()) == kDefaultAlias ||
        devicePath.substr(0, kDefaultAlias.size()) == ":\\Default") {
        base = defaultFolder();
        rest = devicePath.substr(kDefaultAlias.size());
        if (!rest.empty() && !isSeparator(rest.front()))
            return std::nullopt;
    } else if (devicePath.size() >= 2 && std::toupper(static_cast<unsigned char>(devicePath[0])) == 'C' &&
               devicePath[1] == ':') {
        base = driveFolder();
        rest = devicePath.substr(2);
    } else {
        return std::nullopt;
    }
    for (const auto& part : splitComponents(rest)) {
        if (!acceptableName(part))
            return std::nullopt;
        base /= part;
    }
    return base;
}

std::string SimFileSystem::devicePath(const fs::path& host) const {
    std::string path(kDriveName);
    const auto relative = host.lexically_relative(driveFolder());
    for (const auto& part : relative) {
        if (part == ".")
            continue;
        path += "\\" + part.string();
    }
    return path.size() == kDriveName.size() ? path + "\\" : path;
}

fs::path SimFileSystem::uploadTempFolder(const std::string& taskUniqueId) const {
    const auto name = hexName(taskUniqueId);
    return root_ / "upload-temp" / (name.empty() ? std::string("none") : name);
}

std::string SimFileSystem::uploadTempName(const std::string& relPath) {
    // Hex doubles a name's length: past what a folder takes, a long one keeps its start and a digest of the whole,
    // the same for every run of its task, so a later run still finds the bytes of an earlier one.
    constexpr std::size_t kWholeUpTo = 100;
    if (relPath.size() <= kWholeUpTo)
        return hexName(relPath);
    return hexName(relPath.substr(0, kWholeUpTo / 2)) + "-" + Hash::md5(relPath);
}

std::string SimFileSystem::hexName(const std::string& text) {
    // Hex keeps whatever the program sent out of the path's syntax.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (unsigned char c : text) {
        name += kHex[c >> 4];
        name += kHex[c & 15];
    }
    return name;
}

void SimFileSystem::setFailure(Request::WhichCase request, std::optional<vexo_pb::FileTransferError> error) {
    std::lock_guard lock(mutex_);
    if (error && *error != vexo_pb::FT_SUCCEEDED)
        failures_[request] = *error;
    else
        failures_.erase(request);
}

void SimFileSystem::setWithholds(Request::WhichCase request, bool withholds) {
    std::lock_guard lock(mutex_);
    if (withholds)
        withheld_.insert(request);
    else
        withheld_.erase(request);
}

void SimFileSystem::holdAnswers(std::function<bool(const Request&)> rule) {
    std::lock_guard lock(mutex_);
    holdRule_ = std::move(rule);
}

void SimFileSystem::releaseHeld() {
    std::vector<HeldAnswer> held;
    {
        std::lock_guard lock(mutex_);
        holdRule_ = nullptr;
        held.swap(held_);
    }
    after_(0, [this, held = std::move(held)] {
        for (const auto& answer : held)
            this->answer(answer.peer, answer.request, answer.response);
    });
}

void SimFileSystem::setDownloadCompleteError(std::optional<vexo_pb::FileTransferError> error) {
    std::lock_guard lock(mutex_);
    downloadCompleteError_ = error;
}

void SimFileSystem::setPausePoint(std::optional<uint64_t> bytes) {
    std::lock_guard lock(mutex_);
    pausePoint_ = bytes;
}

std::vector<SimFileSystem::Request> SimFileSystem::receivedRequests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<int32_t> SimFileSystem::activeDownloads() const {
    std::lock_guard lock(mutex_);
    return {activeDownloads_.begin(), activeDownloads_.end()};
}

std::optional<vexo_pb::FileTransferError> SimFileSystem::failureFor(Request::WhichCase request) const {
    std::lock_guard lock(mutex_);
    const auto found = failures_.find(request);
    return found == failures_.end() ? std::nullopt : std::optional(found->second);
}

bool SimFileSystem::withholds(Request::WhichCase request) const {
    std::lock_guard lock(mutex_);
    return withheld_.count(request) > 0;
}

bool SimFileSystem::handle(uint32_t peer, uint32_t, const VexoPb_Message& message) {
    if (message.has_rpc_request() && message.rpc_request().has_file_transfer_ftp_request()) {
        answerRequest(peer, message);
        return true;
    }
    if (message.has_rpc_response() && message.rpc_response().has_file_transfer_ftp_response()) {
        answerReceived(message.rpc_response().file_transfer_ftp_response());
        return true;
    }
    return false;
}

void SimFileSystem::answerRequest(uint32_t peer, const VexoPb_Message& message) {
    const auto& request = message.rpc_request().file_transfer_ftp_request();
    {
        // The log keeps what was asked, not the bytes: a long upload would otherwise stay in memory whole.
        Request logged;
        if (request.has_file_block()) {
            *logged.mutable_file_block()->mutable_id() = request.file_block().id();
            logged.mutable_file_block()->set_block_id(request.file_block().block_id());
        } else {
            logged = request;
        }
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(logged));
    }
    std::optional<VexoPb_FileTransferFtpResponse> response;
    switch (request.which_case()) {
    case Request::kReadDir:
        response = readDir(request.read_dir());
        break;
    case Request::kDirCreate:
        response = createDir(request.dir_create());
        break;
    case Request::kRename:
        response = rename(request.rename());
        break;
    case Request::kRemoveFile:
        response = removeFile(request.remove_file());
        break;
    case Request::kRemoveDir:
        response = removeDir(request.remove_dir());
        break;
    case Request::kFileExist:
        response = fileExist(request.file_exist());
        break;
    case Request::kClearSendTemp:
        response = clearSendTemp(request.clear_send_temp());
        break;
    case Request::kReceiveRequest:
        response = receiveRequest(peer, request.receive_request());
        break;
    case Request::kFileAsk:
        response = uploadAsk(request.file_ask());
        break;
    case Request::kFileBlock:
        response = uploadBlock(request.file_block());
        break;
    case Request::kComplete:
        response = request.complete().id().file_index() < 0 ? taskComplete(request.complete())
                                                            : uploadComplete(request.complete());
        break;
    case Request::kSendRequest:
        response = sendRequest(peer, request.send_request());
        break;
    default:
        return;
    }
    if (!response || withholds(request.which_case()))
        return;
    {
        std::lock_guard lock(mutex_);
        if (holdRule_ && holdRule_(request)) {
            held_.push_back({peer, message, std::move(*response)});
            return;
        }
    }
    answer(peer, message, std::move(*response));
}

void SimFileSystem::answer(uint32_t peer, const VexoPb_Message& request, VexoPb_FileTransferFtpResponse response) {
    VexoPb_Message message;
    auto* rpc = message.mutable_rpc_response();
    rpc->mutable_response_header()->set_request_id(request.rpc_request().request_header().request_id());
    *rpc->mutable_file_transfer_ftp_response() = std::move(response);
    send_(peer, QuarnChannelText, std::move(message));
}

int32_t SimFileSystem::push(uint32_t peer, Request request, uint32_t channel) {
    VexoPb_Message message;
    auto* rpc = message.mutable_rpc_request();
    rpc->mutable_request_header()->set_request_id(nextRequestId_++);
    *rpc->mutable_file_transfer_ftp_request() = std::move(request);
    return send_(peer, channel == 0 ? uint32_t(QuarnChannelText) : channel, std::move(message));
}

VexoPb_FileTransferFtpResponse SimFileSystem::readDir(const VexoPb_ReadDir& request) {
    VexoPb_FileTransferFtpResponse response;
    auto* listing = response.mutable_file_directory();
    *listing->mutable_id() = request.id();
    listing->set_path(request.path());
    VexoPb_DirectoryData data;
    if (request.path() == ":/" || request.path() == ":\\") {
        auto* drive = data.add_entries();
        drive->set_entry_type(vexo_pb::FT_DirDrive);
        drive->set_name(std::string(kDriveName));
        drive->set_full_path(std::string(kDriveName) + "\\");
        drive->set_icon_type("disk");
    } else {
        const auto host = hostPath(request.path());
        std::error_code error;
        if (!host || !fs::is_directory(fs::symlink_status(*host, error))) {
            listing->set_file_error(vexo_pb::FT_FILE_NOT_FOUND);
            return response;
        }
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        std::sort(entries.begin(), entries.end());
        for (const auto& entry : entries) {
            const auto status = fs::symlink_status(entry.path(), error);
            const bool folder = fs::is_directory(status);
            if (!folder && !fs::is_regular_file(status))
                continue;
            auto* item = data.add_entries();
            item->set_entry_type(folder ? vexo_pb::FT_Dir : vexo_pb::FT_File);
            item->set_name(entry.path().filename().string());
            item->set_size(folder ? 0 : uint64_t(fs::file_size(entry.path(), error)));
            item->set_modified_time(modifiedSeconds(entry.path()));
            item->set_full_path(devicePath(entry.path()));
            const auto extension = entry.path().extension().string();
            item->set_icon_type(folder ? "folder" : extension.empty() ? "" : extension.substr(1));
        }
    }
    listing->set_file_error(failureFor(Request::kReadDir).value_or(vexo_pb::FT_SUCCEEDED));
    if (levels_().compressedLists())
        listing->set_dir_data(CompressedList::compress(data));
    else
        *listing->mutable_entries() = data.entries();
    return response;
}

VexoPb_FileTransferFtpResponse SimFileSystem::createDir(const VexoPb_FileDirCreate& request) {
    const auto host = hostPath(request.path());
    std::error_code error;
    if (!host || !fs::is_directory(fs::symlink_status(*host, error)))
        return operationResult(vexo_pb::FT_FILE_NOT_FOUND);
    if (auto failure = failureFor(Request::kDirCreate))
        return operationResult(*failure);
    std::string name = kNewFolderName;
    for (int n = 2; fs::exists(fs::symlink_status(*host / name, error)); ++n)
        name = std::string(kNewFolderName) + " (" + std::to_string(n) + ")";
    if (!fs::create_directory(*host / name, error))
        return operationResult(vexo_pb::FT_IO_ERROR);
    return operationResult(vexo_pb::FT_SUCCEEDED, devicePath(*host / name));
}

VexoPb_FileTransferFtpResponse SimFileSystem::rename(const VexoPb_FileRename& request) {
    const auto host = hostPath(request.path());
    std::error_code error;
    if (!host || *host == driveFolder() || !fs::exists(fs::symlink_status(*host, error)))
        return operationResult(vexo_pb::FT_FILE_NOT_FOUND);
    // The program names the new place in full, as a path on the device, not the bare new name.
    const auto target = hostPath(request.new_name());
    if (!target || *target == driveFolder() || *target == *host)
        return operationResult(vexo_pb::FT_PROTOCOL_ERROR);
    if (auto failure = failureFor(Request::kRename))
        return operationResult(*failure);
    if (!fs::is_directory(fs::symlink_status(target->parent_path(), error)))
        return operationResult(vexo_pb::FT_FILE_NOT_FOUND);
    if (fs::exists(fs::symlink_status(*target, error)))
        return operationResult(vexo_pb::FT_PERMISSION_DENIED);
    fs::rename(*host, *target, error);
    return operationResult(error ? vexo_pb::FT_IO_ERROR : vexo_pb::FT_SUCCEEDED, devicePath(*target));
}

VexoPb_FileTransferFtpResponse SimFileSystem::removeFile(const VexoPb_FileRemoveFile& request) {
    const auto host = hostPath(request.path());
    std::error_code error;
    if (!host || !fs::is_regular_file(fs::symlink_status(*host, error)))
        return operationResult(vexo_pb::FT_FILE_NOT_FOUND);
    if (auto failure = failureFor(Request::kRemoveFile))
        return operationResult(*failure);
    return operationResult(fs::remove(*host, error) ? vexo_pb::FT_SUCCEEDED : vexo_pb::FT_IO_ERROR);
}

VexoPb_FileTransferFtpResponse SimFileSystem::removeDir(const VexoPb_FileRemoveDir& request) {
    VexoPb_FileTransferFtpResponse response;
    auto* result = response.mutable_result();
    *result->mutable_id() = request.id();
    const auto host = hostPath(request.path());
    std::error_code error;
    if (!host || *host == driveFolder() || !fs::is_directory(fs::symlink_status(*host, error))) {
        result->set_file_error(vexo_pb::FT_FILE_NOT_FOUND);
        return response;
    }
    if (auto failure = failureFor(Request::kRemoveDir)) {
        result->set_file_error(*failure);
        return response;
    }
    // The program always sends recursive false for the folders its user deletes.
    fs::remove_all(*host, error);
    result->set_file_error(error ? vexo_pb::FT_IO_ERROR : vexo_pb::FT_SUCCEEDED);
    return response;
}

VexoPb_FileTransferFtpResponse SimFileSystem::fileExist(const VexoPb_FileExist& request) {
    VexoPb_FileTransferFtpResponse response;
    auto* answer = response.mutable_file_exist_response();
    answer->set_path(request.path());
    const auto host = hostPath(request.path());
    for (const auto& name : request.names()) {
        auto* result = answer->add_results();
        result->set_name(name);
        if (!host || !acceptableName(name))
            continue;
        std::error_code error;
        result->set_has_same(fs::exists(fs::symlink_status(*host / name, error)));
        for (const auto& [id, task] : incoming_) {
            if (task->target == *host && task->topName == name)
                result->set_has_transfering(true);
        }
    }
    return response;
}

VexoPb_FileTransferFtpResponse SimFileSystem::clearSendTemp(const VexoPb_ClearSendTemp& request) {
    std::error_code error;
    fs::remove_all(uploadTempFolder(request.task_unique_id()), error);
    return operationResult(
        failureFor(Request::kClearSendTemp).value_or(error ? vexo_pb::FT_IO_ERROR : vexo_pb::FT_SUCCEEDED));
}
