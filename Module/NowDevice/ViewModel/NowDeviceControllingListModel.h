#pragma once

#include "Module/NowDevice/ViewModel/ParticipantCellType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rows, heights and texts of the controlling list, without Qt.
class NowDeviceControllingListModel final {
public:
    // Added below the rows when there are any.
    static constexpr double kContentPadding = 14;

    // What a controller's row shows.
    struct UserCellContent {
        std::string name;
        std::string iconName;
        std::string connectType;
        // The controller is this computer.
        bool isCurrentDevice = false;
        // The connected-time text; nothing when the service did not know the time (the label keeps its text).
        std::optional<std::string> timeText;
    };

    NowDeviceControllingListModel() = delete;

    // Assistance controllers first under their title, then a separator when both kinds are there, then control
    // controllers under theirs, each group in the service's order. No participants: no rows.
    [[nodiscard]] static std::vector<ParticipantCellType>
    cellModels(const std::optional<std::vector<ParticipantsInfo>>& participants);
    // The rows' heights plus the padding, or 0 without rows.
    [[nodiscard]] static double contentHeight(const std::vector<ParticipantCellType>& rows);
    // The title of a section row; empty for the other kinds.
    [[nodiscard]] static std::string sectionTitle(ParticipantCellType::Kind kind);
    [[nodiscard]] static bool isAssistance(const ParticipantsInfo& info);

    // `thisDeviceId`: this computer's device id, empty when it is not known yet.
    [[nodiscard]] static UserCellContent userCellContent(const ParticipantsInfo& info, const std::string& thisDeviceId);
    // The seconds the controller's counter shows now: 0 while it is not running.
    [[nodiscard]] static std::int64_t elapsedSeconds(const ParticipantsInfo& info);
    // "hh:mm:ss", hours not limited to two digits; a negative count gives "00:00:00".
    [[nodiscard]] static std::string formatControlledTime(std::int64_t seconds);
    // The time label's text for a count of seconds (fractions dropped).
    [[nodiscard]] static std::string timeText(double seconds);
};
