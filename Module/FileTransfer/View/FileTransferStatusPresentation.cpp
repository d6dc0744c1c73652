#include "Module/FileTransfer/View/FileTransferStatusPresentation.h"

#include "Extension/Double+Text.h"
#include "Extension/Int64+ByteSize.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

using Case = FileTransferStatusModel::Case;

std::string percentText(double progress) {
    return fixedText(std::min(1.0, progress) * 100, 0);
}

} // namespace

FileTransferBulkFlags FileTransferStatusPresentation::bulkFlags(const std::vector<FileTransferStatusListModel>& rows) {
    FileTransferBulkFlags flags;
    for (const auto& row : rows) {
        switch (row.status.state) {
        case Case::paused:
            flags.startAll = true;
            flags.cancelAll = true;
            break;
        case Case::failed:
            flags.startAll = true;
            flags.removeDone = true;
            break;
        case Case::wait:
        case Case::progress:
            flags.stopAll = true;
            flags.cancelAll = true;
            break;
        case Case::sendSuccess:
        case Case::acceptSuccess:
            flags.removeDone = true;
            break;
        case Case::cancel:
            break;
        }
    }
    return flags;
}

std::vector<FileTransferAction> FileTransferStatusPresentation::operateButtons(Case state) {
    using A = FileTransferAction;
    switch (state) {
    case Case::wait:
        return {A::cancel};
    case Case::paused:
        return {A::start, A::cancel};
    case Case::progress:
        return {A::stop, A::cancel};
    case Case::failed:
        return {A::retry, A::delete_};
    case Case::sendSuccess:
        return {A::delete_};
    case Case::acceptSuccess:
        return {A::open, A::delete_};
    case Case::cancel:
        return {A::delete_};
    }
    return {};
}

FileTransferStatusLook FileTransferStatusPresentation::statusLook(const FileTransferStatusListModel& row) {
    const bool upload = row.transferType == FileTransferListType::local;
    const char* arrow = upload ? "icon_file_arrowblue" : "icon_file_arrowgreen";
    const auto& status = row.status;
    const double p = std::min(1.0, double(status.progress));
    FileTransferStatusLook look;
    switch (status.state) {
    case Case::wait:
        look.barShown = true;
        look.icon = arrow;
        look.text = LocalizedTable::text(status.prepare ? "FileTrans.getInformation" : "FileTrans.wait");
        break;
    case Case::progress: {
        look.barShown = true;
        look.barValue = p;
        look.barColor = FileTransferStatusLook::BarColor::running;
        look.icon = arrow;
        std::optional<double> remaining;
        if (row.remainingTime)
            remaining = double(*row.remainingTime);
        look.text = progressText(row.speed, remaining, p, &look.dimFrom);
        look.style = FileTransferStatusLook::TextStyle::progress;
        break;
    }
    case Case::paused:
        look.barShown = true;
        look.barValue = p;
        look.barColor = FileTransferStatusLook::BarColor::paused;
        look.icon = upload ? "icon_file_outstop" : "icon_file_instop";
        look.text = pausedText(p);
        look.style = FileTransferStatusLook::TextStyle::dimmed;
        break;
    case Case::failed:
        look.icon = "icon_file_redError";
        look.text = status.reason
                        ? *status.reason
                        : LocalizedTable::text(upload ? "FileTrans.transFail.send" : "FileTrans.transFail.receive");
        look.style = FileTransferStatusLook::TextStyle::failure;
        break;
    case Case::sendSuccess:
        look.icon = "icon_file_send_success";
        look.text = LocalizedTable::text("FileTrans.hadSent");
        break;
    case Case::acceptSuccess:
        look.icon = "icon_file_accept_success";
        look.text = LocalizedTable::text("FileTrans.received");
        break;
    case Case::cancel:
        look.icon = arrow;
        look.text = LocalizedTable::text("FileTrans.hadCancel");
        break;
    }
    return look;
}

std::string FileTransferStatusPresentation::sizeText(const std::optional<int64_t>& size) {
    if (!size || *size == 0)
        return "--";
    return byteSizeText(*size);
}

std::string FileTransferStatusPresentation::timeText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 1e15)
        return "00:00:00";
    const auto whole = static_cast<long long>(seconds);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return buffer;
}

std::optional<std::string> FileTransferStatusPresentation::progressText(const std::optional<float>& speed,
                                                                        const std::optional<double>& remainingTime,
                                                                        double progress, std::size_t* dimFrom) {
    if (!speed || !remainingTime)
        return std::nullopt;
    std::string text = fixedText(double(*speed) / 1048576.0, 1) + "MB/s ";
    if (dimFrom)
        *dimFrom = text.size();
    text += "- " + percentText(progress) + "% (" + LocalizedTable::text("FileTrans.remain") + timeText(*remainingTime) +
            ")";
    return text;
}

std::string FileTransferStatusPresentation::pausedText(double progress) {
    return LocalizedTable::text("FileTrans.Paused") + " - " + percentText(progress) + "%";
}
