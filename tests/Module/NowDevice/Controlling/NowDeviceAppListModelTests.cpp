// The pinned grid's entries, height, tile positions, launches and looks.

#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"
#include "Resources/Localizable.h"

#include <gtest/gtest.h>

using Model = NowDeviceAppListModel;

namespace {

std::shared_ptr<ApplicationItemModel> app(std::optional<std::string> id, std::optional<std::string> name,
                                          std::optional<std::string> path) {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = std::move(id);
    item->name = std::move(name);
    item->targetPath = std::move(path);
    return item;
}

TEST(NowDeviceAppListModel, ThePlusItemEndsEveryGridAndIsKnownByAllItsMembers) {
    const auto& plus = Model::localPlusModel();
    EXPECT_EQ(plus->dappId, "localPlusModel");
    EXPECT_EQ(plus->targetPath, "localPlusModel");
    EXPECT_EQ(plus->name, Localizable::NowDevice::Quick::add());
    EXPECT_EQ(Model::dataSource({}), std::vector{plus});
    const auto one = app("d1", "Notes", "C:/notes.exe");
    EXPECT_EQ(Model::dataSource({one}), (std::vector{one, plus}));

    // A copy is the plus item; one member more is not.
    EXPECT_TRUE(Model::isLocalPlusModel(ApplicationItemModel(*plus)));
    auto lookalike = *plus;
    lookalike.iconUrl = "https://127.0.0.1/icon.png";
    EXPECT_FALSE(Model::isLocalPlusModel(lookalike));
    EXPECT_EQ(Model::placeholderIconName(plus.get()), "icon_device_plusapp");
    EXPECT_EQ(Model::placeholderIconName(&lookalike), "home_device_app_default_icon");
    EXPECT_EQ(Model::placeholderIconName(nullptr), "home_device_app_default_icon");
}

TEST(NowDeviceAppListModel, HeightIsTheGridOrTheMinimum) {
    struct Case {
        std::size_t entries;
        double titleBar;
        double height;
    };
    const std::vector<Case> cases = {
        {0, 50, 278},   {5, 50, 278}, // four applications and the plus: one row needs 150
        {5, 250, 150},                // a tall title bar leaves the grid's own height
        {10, 50, 278},                // nine and the plus: two rows need 268
        {10, 100, 268}, {11, 0, 3 * 100 + 2 * 18 + 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Model::intrinsicHeight(c.entries, c.titleBar), c.height) << c.entries << " " << c.titleBar;
}

TEST(NowDeviceAppListModel, TilesFillRowsOfFiveSpreadAcrossTheWidth) {
    using Origin = std::pair<double, double>;
    EXPECT_EQ(Model::itemOrigin(0, 600), (Origin{0, 16}));
    EXPECT_EQ(Model::itemOrigin(1, 600), (Origin{129, 16}));
    EXPECT_EQ(Model::itemOrigin(4, 600), (Origin{516, 16}));
    EXPECT_EQ(Model::itemOrigin(5, 600), (Origin{0, 134}));
    // Too narrow for two: one column.
    EXPECT_EQ(Model::itemOrigin(1, 100), (Origin{0, 134}));
}

TEST(NowDeviceAppListModel, OnlyACompleteItemStarts) {
    struct Case {
        const char* name;
        std::shared_ptr<ApplicationItemModel> item;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"complete", app("d1", "Notes", "C:/notes.exe"), true},
        {"no id", app(std::nullopt, "Notes", "C:/notes.exe"), false},
        {"no name", app("d1", std::nullopt, "C:/notes.exe"), false},
        {"no path", app("d1", "Notes", std::nullopt), false},
        {"plus", Model::localPlusModel(), true},
        {"nothing", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = Model::launchInfo(c.item.get());
        ASSERT_EQ(info.has_value(), c.starts);
        if (!info)
            continue;
        EXPECT_EQ(info->info.dapp_id(), *c.item->dappId);
        EXPECT_EQ(info->info.name(), *c.item->name);
        EXPECT_EQ(info->info.target_path(), *c.item->targetPath);
        EXPECT_EQ(info->info.args(), "");
    }
}

TEST(NowDeviceAppListModel, LooksByPointerState) {
    using Look = Model::TileLook;
    EXPECT_EQ(Model::tileLook(CustomViewState::normal), (Look{1, 0, 1}));
    EXPECT_EQ(Model::tileLook(CustomViewState::hover), (Look{1.08, 0.04, 1}));
    EXPECT_EQ(Model::tileLook(CustomViewState::pressed), (Look{1, 0, 0.7}));
    EXPECT_EQ(Model::tileLook(CustomViewState::disabled), std::nullopt);
    EXPECT_EQ(Model::emptyBoxLook(CustomViewState::hover), (Look{1.08, 0.5, 1}));
    EXPECT_EQ(Model::emptyBoxLook(CustomViewState::pressed), (Look{1, 0.5, 0.7}));
    EXPECT_EQ(Model::emptyBoxLook(CustomViewState::disabled), (Look{1, 0.5, 1}));
}

} // namespace
