// The controlling list's rows, height and row texts, and the counter a row shows on the manual clock.

#include "Common/Storage/Network/Response/ConnectionTimer.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingListModel.h"
#include "Resources/Localizable.h"
#include "tests/Module/NowDevice/Controlling/ControllingFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Kind = ParticipantCellType::Kind;
using Model = NowDeviceControllingListModel;

namespace {

// A row as "kind" or "kind:clientId", to compare whole lists at a glance.
std::vector<std::string> describe(const std::vector<ParticipantCellType>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        switch (row.kind()) {
        case Kind::inner:
            out.push_back("inner");
            break;
        case Kind::outer:
            out.push_back("outer");
            break;
        case Kind::footer:
            out.push_back("footer");
            break;
        case Kind::participant:
            out.push_back("row:" + row.info()->clientId);
            break;
        }
    }
    return out;
}

TEST(NowDeviceControllingListModel, RowsGroupAssistanceFirstAndHeightsAddUp) {
    struct Case {
        const char* name;
        std::optional<std::vector<ParticipantsInfo>> participants;
        std::vector<std::string> rows;
        double height;
    };
    const std::vector<Case> cases = {
        {"no record", std::nullopt, {}, 0},
        {"no controllers", std::vector<ParticipantsInfo>{}, {}, 0},
        {"two control and one assistance",
         std::vector{controller("B1", 1), controller("A", 2), controller("B2", std::nullopt)},
         {"outer", "row:A", "footer", "inner", "row:B1", "row:B2"},
         255},
        {"assistance only",
         std::vector{controller("A1", 2), controller("A2", 2)},
         {"outer", "row:A1", "row:A2"},
         22 + 2 * 60 + 14},
        {"join types 1, 3 and none count as control",
         std::vector{controller("x", 1), controller("y", 3), controller("z", std::nullopt)},
         {"inner", "row:x", "row:y", "row:z"},
         22 + 3 * 60 + 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = Model::cellModels(c.participants);
        EXPECT_EQ(describe(rows), c.rows);
        EXPECT_EQ(Model::contentHeight(rows), c.height);
    }
}

TEST(NowDeviceControllingListModel, RowsAreEqualByKindAndControllersByClientId) {
    auto renamed = controller("A", 2);
    renamed.alias = "Another name";
    EXPECT_EQ(ParticipantCellType::participant(controller("A", 2)), ParticipantCellType::participant(renamed));
    EXPECT_NE(ParticipantCellType::participant(controller("A", 2)),
              ParticipantCellType::participant(controller("B", 2)));
    EXPECT_EQ(ParticipantCellType::inner(), ParticipantCellType::inner());
    EXPECT_NE(ParticipantCellType::inner(), ParticipantCellType::outer());
    EXPECT_NE(ParticipantCellType::footer(), ParticipantCellType::participant(controller("A", 2)));
    EXPECT_EQ(Model::sectionTitle(Kind::inner), Localizable::NowDevice::Controlled::us());
    EXPECT_EQ(Model::sectionTitle(Kind::outer), Localizable::NowDevice::Controlled::other());
    EXPECT_EQ(Model::sectionTitle(Kind::footer), "");
}

TEST(NowDeviceControllingListModel, ConnectedTimeFormat) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-5, "00:00:00"}, {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Model::formatControlledTime(seconds), text) << seconds;
    // Fractions of a second are dropped.
    EXPECT_EQ(Model::timeText(61.9), Localizable::NowDevice::Controlled::time("00:01:01"));
}

TEST(NowDeviceControllingListModel, RowTexts) {
    struct Case {
        const char* name;
        ParticipantsInfo info;
        std::string thisDeviceId;
        std::string icon;
        std::string connectType;
        bool isCurrentDevice;
    };
    const std::string control = Localizable::NowDevice::Model::control();
    const std::string assistance = Localizable::NowDevice::Model::assistance();
    const std::vector<Case> cases = {
        {"mac, assisting", controller("a", 2, "pc-9", 4), "me", "icon_macOSPC_40", assistance, false},
        {"platform 7", controller("b", 1, "pc-9", 7), "me", "icon_WinPC_40", control, false},
        {"platform -1, no join type", controller("c", std::nullopt, "pc-9", -1), "me", "icon_WinPC_40", control, false},
        {"android tv", controller("d", 1, "pc-9", 5), "me", "icon_AndroidTV_40", control, false},
        {"this computer", controller("e", 1, "me", 4), "me", "icon_macOSPC_40", control, true},
        {"this computer not registered", controller("f", 1, "", 4), "", "icon_macOSPC_40", control, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = Model::userCellContent(c.info, c.thisDeviceId);
        EXPECT_EQ(content.name, c.info.alias);
        EXPECT_EQ(content.iconName, c.icon);
        EXPECT_EQ(content.connectType, c.connectType);
        EXPECT_EQ(content.isCurrentDevice, c.isCurrentDevice);
    }
}

TEST(NowDeviceControllingListModel, TheTimeCountsFromTheServiceFigureAndAnUnknownTimeShowsNothing) {
    auto info = controller("a", 1);
    info.controlledTime = 65;
    // Without a running counter the row shows no time passed.
    EXPECT_EQ(Model::userCellContent(info, "").timeText, Localizable::NowDevice::Controlled::time("00:00:00"));

    info.controlledTimeTimer = ConnectionTimer::make();
    info.controlledTimeTimer->start(double(info.controlledTime));
    testLoop().drain();
    testLoop().advance(3);
    EXPECT_EQ(Model::elapsedSeconds(info), 68);
    EXPECT_EQ(Model::userCellContent(info, "").timeText, Localizable::NowDevice::Controlled::time("00:01:08"));

    info.controlledTime = -1;
    EXPECT_EQ(Model::userCellContent(info, "").timeText, std::nullopt);
}

} // namespace
