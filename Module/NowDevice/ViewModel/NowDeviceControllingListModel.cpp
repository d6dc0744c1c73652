#include "Module/NowDevice/ViewModel/NowDeviceControllingListModel.h"

#include "Common/Storage/Network/Response/ConnectionTimer.h"
#include "Common/Storage/Network/Response/DevicePlatform.h"
#include "Resources/Localizable.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr std::int64_t kAssistanceJoinType = 2;

// Seconds as the counter reports them, fractions dropped; a count no integer holds is clamped.
std::int64_t wholeSeconds(double seconds) {
    if (std::isnan(seconds))
        return 0;
    constexpr auto kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (seconds >= kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (seconds <= -kMax)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(seconds);
}

} // namespace

bool NowDeviceControllingListModel::isAssistance(const ParticipantsInfo& info) {
    return info.connectTypeRaw == kAssistanceJoinType;
}

std::vector<ParticipantCellType>
NowDeviceControllingListModel::cellModels(const std::optional<std::vector<ParticipantsInfo>>& participants) {
    std::vector<ParticipantCellType> rows;
    if (!participants)
        return rows;
    std::vector<const ParticipantsInfo*> assistance;
    std::vector<const ParticipantsInfo*> control;
    for (const auto& info : *participants)
        (isAssistance(info) ? assistance : control).push_back(&info);
    if (!assistance.empty()) {
        rows.push_back(ParticipantCellType::outer());
        for (const auto* info : assistance)
            rows.push_back(ParticipantCellType::participant(*info));
    }
    if (!control.empty()) {
        if (!rows.empty())
            rows.push_back(ParticipantCellType::footer());
        rows.push_back(ParticipantCellType::inner());
        for (const auto* info : control)
            rows.push_back(ParticipantCellType::participant(*info));
    }
    return rows;
}

double NowDeviceControllingListModel::contentHeight(const std::vector<ParticipantCellType>& rows) {
    double sum = 0;
    for (const auto& row : rows)
        sum += row.height();
    return sum > 0 ? sum + kContentPadding : 0;
}

std::string NowDeviceControllingListModel::sectionTitle(ParticipantCellType::Kind kind) {
    switch (kind) {
    case ParticipantCellType::Kind::inner:
        return Localizable::NowDevice::Controlled::us();
    case ParticipantCellType::Kind::outer:
        return Localizable::NowDevice::Controlled::other();
    default:
        return {};
    }
}

NowDeviceControllingListModel::UserCellContent
NowDeviceControllingListModel::userCellContent(const ParticipantsInfo& info, const std::string& thisDeviceId) {
    UserCellContent content;
    content.name = info.alias;
    content.iconName = std::string(iconName(devicePlatform(info.platform)));
    content.connectType =
        isAssistance(info) ? Localizable::NowDevice::Model::assistance() : Localizable::NowDevice::Model::control();
    content.isCurrentDevice = !thisDeviceId.empty() && thisDeviceId == info.deviceId;
    if (info.controlledTime >= 0)
        content.timeText = timeText(static_cast<double>(elapsedSeconds(info)));
    return content;
}

std::int64_t NowDeviceControllingListModel::elapsedSeconds(const ParticipantsInfo& info) {
    const auto& timer = info.controlledTimeTimer;
    return timer && timer->isRunning() ? wholeSeconds(timer->currentTime()) : 0;
}

std::string NowDeviceControllingListModel::formatControlledTime(std::int64_t seconds) {
    if (seconds < 0)
        return "00:00:00";
    char text[48];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string NowDeviceControllingListModel::timeText(double seconds) {
    return Localizable::NowDevice::Controlled::time(formatControlledTime(wholeSeconds(seconds)));
}
