// Usage events of a task's life.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEventID.h"
#include "Common/Log/Log.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"

#include <cmath>

namespace {

using Case = FileTransferStatusModel::Case;
using Key = StatisticParamKey;

std::string direction(FileTransferListType type) {
    return type == FileTransferListType::remote ? "download" : "upload";
}

std::string contentOf(const FileTransferStatusListModel& item) {
    return item.isDirectory ? "folder" : item.fileType.value_or("");
}

int64_t percent(float progress) {
    // In single precision, as the fraction is kept: 0.4 is 40 %, not 41.
    return int64_t(std::ceil(progress * 100.0f));
}

std::string printed(const std::vector<StatisticsParam>& params) {
    std::string text;
    for (const auto& param : params)
        text += param.key.rawValue + "=" + param.value.description() + " ";
    return text;
}

} // namespace

std::optional<std::string> FileTransferViewModel::peerVersion() const {
    auto view = controller();
    auto connection = view ? view->connectManager() : nullptr;
    if (!connection || !connection->deviceInfo)
        return std::nullopt;
    return connection->deviceInfo->versionName;
}

void FileTransferViewModel::sentDataEventTaskStart(FileTransferListType type) {
    const std::vector<StatisticsParam> params{{Key::state_string, direction(type)},
                                              {Key::content3_string, peerVersion().value_or("")}};
    Log::debug("文件传输-埋点-启动-process:" + printed(params));
    StatisticsEvent::report(StatisticsEventID::files_FTP_task_start, params);
}

void FileTransferViewModel::sentDataEventItemStart(const FileTransferStatusListModel& item) {
    const int64_t progress = item.status.state == Case::paused ? percent(item.status.progress) : 0;
    const std::vector<StatisticsParam> params{{Key::state_num, progress},
                                              {Key::state_string, direction(item.transferType)},
                                              {Key::content3_string, peerVersion().value_or("")},
                                              {Key::content_string, contentOf(item)}};
    Log::debug("文件传输-埋点-启动-process:" + printed(params));
    StatisticsEvent::report(StatisticsEventID::files_FTP_task_continue, params);
}

void FileTransferViewModel::sentDataEventItemPaused(const FileTransferStatusListModel& item,
                                                    const FileTransferResultInfo& info) {
    const int64_t progress = item.status.state == Case::progress ? percent(item.status.progress) : 0;
    const std::vector<StatisticsParam> params{{Key::content_num, info.totalBytes},
                                              {Key::state_num, progress},
                                              {Key::state_string, direction(item.transferType)},
                                              {Key::count_num, std::ceil(info.duration)},
                                              {Key::content2_num, info.transferredBytes},
                                              {Key::content3_string, peerVersion().value_or("")},
                                              {Key::content_string, contentOf(item)}};
    Log::debug("文件传输-埋点-暂停-process:" + printed(params));
    StatisticsEvent::report(StatisticsEventID::files_FTP_task_pause, params);
}

void FileTransferViewModel::sentDataEventItemCompleted(const FileTransferStatusListModel& item,
                                                       const FileTransferResultInfo& info) {
    const std::vector<StatisticsParam> params{
        {Key::content_num, info.totalBytes},        {Key::state, int64_t(1)},
        {Key::content2_num, info.totalBytes},       {Key::state_string, direction(item.transferType)},
        {Key::count_num, std::ceil(info.duration)}, {Key::content3_string, peerVersion().value_or("")},
        {Key::content_string, contentOf(item)}};
    StatisticsEvent::report(StatisticsEventID::files_FTP_task_end, params);
}

void FileTransferViewModel::sentDataEventItemFailed(const FileTransferStatusListModel& item, const Error& error,
                                                    const FileTransferResultInfo& info) {
    const bool userStop = error.domain() == "UserStop";
    const std::string type = userStop ? "cancel" : error.code() == 9998 ? "timeout" : "error";
    Log::debug("文件传输-埋点-结束-" + info.targetUrl + "-" + info.folderName + "-" + contentOf(item));
    // The program's own cancellations are not the user's: they end without an event.
    if (info.operationIsCancelled && !userStop)
        return;
    const std::vector<StatisticsParam> params{{Key::content_num, info.totalBytes},
                                              {Key::state, int64_t(0)},
                                              {Key::type_string, type},
                                              {Key::content2_num, info.transferredBytes},
                                              {Key::state_string, direction(item.transferType)},
                                              {Key::count_num, std::ceil(info.duration)},
                                              {Key::content3_string, peerVersion().value_or("")},
                                              {Key::content4_string, info.operationInQueueWait ? "Queue" : "Process"},
                                              {Key::content_string, contentOf(item)}};
    StatisticsEvent::report(StatisticsEventID::files_FTP_task_end, params);
    Log::debug("文件传输-埋点-结束-process:" + printed(params));
}
