#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Proto/PbRendering.h"

namespace {

// Bulk payloads (file blocks, clipboard data, file contents) never reach the log, in either direction.
bool isBulk(const VexoPb_Message& message) {
    if (message.has_rpc_request()) {
        const auto& request = message.rpc_request();
        if (request.has_file_transfer_ftp_request() && request.file_transfer_ftp_request().has_file_block())
            return true;
        if (request.has_clip_request() &&
            (request.clip_request().has_data_block() || request.clip_request().has_file_contents_request()))
            return true;
    }
    if (message.has_rpc_response()) {
        const auto& response = message.rpc_response();
        if (response.has_file_transfer_ftp_response() && response.file_transfer_ftp_response().has_block_confirm())
            return true;
        if (response.has_clip_response() && (response.clip_response().has_data_block_confirm() ||
                                             response.clip_response().has_file_contents_response()))
            return true;
    }
    return false;
}

// The JSON form without secrets and bulk: clipboard texts and the like stay out of the log files.
constexpr std::size_t kLoggedBytes = 8192;

} // namespace

void ControllerConnectRoom::sentLog(const VexoPb_Message& message, SentProtoBufMessageChannel type,
                                    int logLevel) const {
    if ((logLevel != 0 && logLevel != 1) || isBulk(message))
        return;
    std::string json = PbRendering::debugJson(message, kLoggedBytes);
    if (json.empty())
        json = "nil";
    const std::string line = "🅿️ Room- sentProtocolBuffer" + std::string(channelName(type)) + "Message: " + json;
    if (logLevel == 0)
        Log::info(line);
    else
        Log::debug(line);
}

void ControllerConnectRoom::receiveLog(const VexoPb_Message& message, std::string_view logFlag) const {
    if (isBulk(message))
        return;
    if (message.has_system_state_change() && message.system_state_change().has_cursor_shape())
        return;
    const std::string json = PbRendering::debugJson(message, kLoggedBytes);
    if (json.empty() || json.find("snapshot") != std::string::npos)
        return;
    Log::info("🅿️ Room- " + std::string(logFlag) + " pb: " + json);
}
