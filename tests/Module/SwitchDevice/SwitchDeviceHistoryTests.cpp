// The sidebar's items, sections, selection and back/forward history, driven as the list and the toolbar drive them.

#include "Common/Helper/NotificationNames.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SwitchDevice/SwitchDeviceHistory.h"
#include "Module/SwitchDevice/SwitchDeviceViewModel.h"
#include "Platform/NotificationCenter.h"

#include <gmock/gmock.h>

namespace {

std::shared_ptr<DeviceModel> device(const std::string& id, const std::string& alias = {}) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = alias.empty() ? id : alias;
    return d;
}

DevicesResponse listOf(const std::vector<std::string>& ids) {
    DevicesResponse reply;
    for (const auto& id : ids)
        reply.bindedDevices.push_back(device(id));
    return reply;
}

std::string nameOf(const SwitchDeviceItemData& item) {
    switch (item.category) {
    case SwitchDeviceItemRootType::oneDevice:
        return item.device ? item.device->deviceID : "?";
    case SwitchDeviceItemRootType::remoteDevice:
        return "mine";
    case SwitchDeviceItemRootType::allDevice:
        return "all";
    case SwitchDeviceItemRootType::assistance:
        return "assist";
    case SwitchDeviceItemRootType::cloudPc:
        return "cloud";
    }
    return "?";
}

// The list and the home as the history sees them: a selection with notify comes back as a click.
class Sidebar : public SwitchDeviceHistory::Host {
public:
    SwitchDeviceViewModel model;
    SwitchDeviceHistory history{*this};
    bool delegate = true;
    std::vector<std::string> shown;
    std::optional<std::pair<bool, bool>> disabled;
    std::vector<std::pair<OutlineIndexPath, bool>> selections;
    std::vector<std::pair<int64_t, bool>> toggles;

    bool hasDelegate() const override { return delegate; }
    void showPage(const SwitchDeviceItemData& item) override { shown.push_back(nameOf(item)); }
    void setHistoryButtonsDisabled(bool back, bool forward) override { disabled = {back, forward}; }
    void selectInList(OutlineIndexPath path, bool notify) override {
        selections.emplace_back(path, notify);
        if (!notify)
            return;
        if (path.row < 0)
            history.didSelectSection(path.section);
        else
            history.didSelectRow(path);
    }
    void setSectionExpanded(int64_t section, bool expanded) override { toggles.emplace_back(section, expanded); }

    // What the sidebar page does with a new device list.
    void refresh(const std::optional<DevicesResponse>& list, const std::shared_ptr<DeviceModel>& current = nullptr) {
        history.categoryModels = model.buildCategoryModels(list);
        history.pruneHistory();
        history.selectDefaultItem(model, current);
    }
    void clickDevice(const std::string& id) {
        if (auto path = history.rowOfDevice(id))
            history.didSelectRow(*path);
    }
    [[nodiscard]] std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& item : history.clickHistoryArr())
            names.push_back(nameOf(*item));
        return names;
    }
    [[nodiscard]] std::string selected() const {
        return history.lastSelectedData() ? nameOf(*history.lastSelectedData()) : "none";
    }
};

TEST(SwitchDeviceItems, CompareByKindAndDeviceIdAndRows) {
    SwitchDeviceItemData a{SwitchDeviceItemRootType::oneDevice, device("d1", "Office"), {}};
    SwitchDeviceItemData renamed{SwitchDeviceItemRootType::oneDevice, device("d1", "Studio"), {}};
    SwitchDeviceItemData other{SwitchDeviceItemRootType::oneDevice, device("d2"), {}};
    SwitchDeviceItemData all{SwitchDeviceItemRootType::allDevice, nullptr, {}};
    SwitchDeviceItemData mineOne{
        SwitchDeviceItemRootType::remoteDevice, nullptr, {std::make_shared<SwitchDeviceItemData>(a)}};
    SwitchDeviceItemData mineTwo = mineOne;
    mineTwo.childrens.push_back(std::make_shared<SwitchDeviceItemData>(other));
    SwitchDeviceItemData mineEmpty{SwitchDeviceItemRootType::remoteDevice, nullptr, {}};
    EXPECT_TRUE(a == renamed);
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(a == all);
    EXPECT_FALSE(mineOne == mineTwo);
    EXPECT_TRUE(mineOne.sameCategory(mineTwo));
    const SwitchDeviceItemData otherEmpty{SwitchDeviceItemRootType::remoteDevice, nullptr, {}};
    EXPECT_TRUE(mineEmpty == otherEmpty);
}

TEST(SwitchDeviceModel, OwnDevicesInReplyOrderAtMostAThousandThenAllDevicesThenAssistance) {
    SwitchDeviceViewModel model;
    std::vector<std::string> ids;
    for (int i = 0; i < 1200; ++i)
        ids.push_back("d" + std::to_string(i));
    auto reply = listOf(ids);
    ShareDeviceModel shared;
    reply.othersSharedDevices.push_back(shared);

    const auto sections = model.buildCategoryModels(reply);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->category, SwitchDeviceItemRootType::remoteDevice);
    EXPECT_EQ(sections[1]->category, SwitchDeviceItemRootType::assistance);
    const auto& rows = sections[0]->childrens;
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows.front()->device->deviceID, "d0");
    EXPECT_EQ(rows[999]->device->deviceID, "d999");
    EXPECT_EQ(rows.back(), model.allDeviceItem());

    // The fixed items keep their identity across rebuilds; without a list only the all-devices row is left.
    const auto again = model.buildCategoryModels(std::nullopt);
    EXPECT_EQ(again[0], sections[0]);
    EXPECT_EQ(again[1], sections[1]);
    ASSERT_EQ(again[0]->childrens.size(), 1u);
    EXPECT_EQ(again[0]->childrens[0], model.allDeviceItem());
}

TEST(SwitchDeviceModel, NewListsReachThePageAndFailuresDoNot) {
    SwitchDeviceViewModel model;
    int finished = 0;
    model.dataFinishHandler = [&] { ++finished; };
    model.errorHandler = [&](const Error&) { ADD_FAILURE() << "never called"; };
    auto& center = NotificationCenter::defaultCenter();
    center.post(NotificationName::homeDidGetDeviceListDidFailNotification, nullptr, {{"error", Error("t", 1)}});
    EXPECT_EQ(finished, 0);
    center.post(NotificationName::homeDidGetDeviceListDidSuccessNotification);
    EXPECT_EQ(finished, 1);
}

TEST(SwitchDeviceSelection, FirstListSelectsTheCurrentDeviceOrAllDevices) {
    struct Case {
        const char* name;
        std::shared_ptr<DeviceModel> current;
        std::string selected;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"current device found", device("B"), "B", {"B"}},
        {"no current device", nullptr, "all", {"all"}},
        {"current device without a row", device("Z"), "none", {}},
    };
    for (const auto& c : cases) {
        Sidebar s;
        s.refresh(listOf({"A", "B", "C"}), c.current);
        EXPECT_EQ(s.selected(), c.selected) << c.name;
        EXPECT_EQ(s.shown, c.shown) << c.name;
        EXPECT_EQ(s.entries(), c.shown) << c.name;
        if (!c.shown.empty()) {
            EXPECT_EQ(s.history.clickCursor(), 0) << c.name;
            EXPECT_EQ(s.disabled, std::make_pair(true, true)) << c.name;
        }
    }
}

TEST(SwitchDeviceSelection, BackAndForwardWalkTheHistoryAndANewChoiceDropsTheForwardEntries) {
    Sidebar s;
    s.refresh(listOf({"A", "B", "C", "D"}), device("A"));
    s.clickDevice("B");
    s.clickDevice("C");
    ASSERT_EQ(s.entries(), (std::vector<std::string>{"A", "B", "C"}));

    struct Step {
        const char* action;
        std::string selected;
        int64_t cursor;
        std::pair<bool, bool> disabled;
    };
    const Step steps[] = {
        {"back", "B", 1, {false, false}},    {"back", "A", 0, {true, false}}, {"back", "A", 0, {true, false}},
        {"forward", "B", 1, {false, false}}, {"D", "D", 2, {false, true}},    {"forward", "D", 2, {false, true}},
    };
    for (const auto& step : steps) {
        const std::string action = step.action;
        if (action == "back" || action == "forward")
            s.history.goHistory(action == "back");
        else
            s.clickDevice(action);
        EXPECT_EQ(s.selected(), step.selected) << action;
        EXPECT_EQ(s.history.clickCursor(), step.cursor) << action;
        EXPECT_EQ(s.disabled, step.disabled) << action;
        EXPECT_EQ(s.shown.back(), step.selected) << action;
    }
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"A", "B", "D"}));
    // A step of the history selects its row without the list reporting a click back.
    EXPECT_FALSE(s.selections.back().second);
}

TEST(SwitchDeviceSelection, ReclickingTheChoiceRecordsNothingWhileAssistanceCountsEveryClick) {
    Sidebar s;
    s.refresh(listOf({"A", "B"}), device("A"));
    s.clickDevice("A");
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"A"}));
    s.history.didSelectSection(1);
    s.history.didSelectSection(1);
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"A", "assist", "assist"}));
    EXPECT_EQ(s.shown, (std::vector<std::string>{"A", "assist", "assist"}));
    EXPECT_TRUE(s.history.isSectionSelected(1));
    EXPECT_FALSE(s.history.isRowSelected({0, 0}));
}

TEST(SwitchDeviceSelection, ARemovedDeviceLeavesTheHistoryAndTheShownOneGivesWayToTheFirstRow) {
    Sidebar s;
    s.refresh(listOf({"A", "B", "C"}), device("A"));
    s.clickDevice("B");
    s.clickDevice("C");

    s.refresh(listOf({"A", "C"}), device("C"));
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(s.history.clickCursor(), 1);
    EXPECT_EQ(s.selected(), "C");
    EXPECT_EQ(s.shown.back(), "C");

    s.refresh(listOf({"A"}), device("A"));
    EXPECT_EQ(s.selected(), "A");
    EXPECT_EQ(s.shown.back(), "A");

    // With no device left the all-devices row takes over.
    s.refresh(listOf({}), nullptr);
    EXPECT_EQ(s.selected(), "all");
    EXPECT_EQ(s.shown.back(), "all");
}

TEST(SwitchDeviceSelection, DevicesBeyondTheFirstThousandHaveNoRow) {
    Sidebar s;
    std::vector<std::string> ids;
    for (int i = 0; i < 1001; ++i)
        ids.push_back("d" + std::to_string(i));
    s.refresh(listOf(ids), device("d0"));
    EXPECT_EQ(s.history.rowOfDevice("d999"), (OutlineIndexPath{0, 999}));
    EXPECT_EQ(s.history.rowOfDevice("d1000"), std::nullopt);
}

TEST(SwitchDeviceSelection, SectionHeadersWithRowsToggleAndLeaveTheChoiceAlone) {
    Sidebar s;
    s.refresh(listOf({"A"}), device("A"));
    EXPECT_TRUE(s.history.isExpandOf(0));
    EXPECT_FALSE(s.history.sectionShouldBeSelected(0));
    EXPECT_TRUE(s.history.sectionShouldBeSelected(1));
    s.history.didSelectSection(0);
    s.history.didSelectSection(0);
    EXPECT_EQ(s.toggles, (std::vector<std::pair<int64_t, bool>>{{0, false}, {0, true}}));
    EXPECT_EQ(s.selected(), "A");
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"A"}));
}

TEST(SwitchDeviceSelection, WithoutTheHomeChoicesAreRecordedButNothingIsShown) {
    Sidebar s;
    s.delegate = false;
    s.refresh(listOf({"A", "B"}), device("A"));
    s.clickDevice("B");
    EXPECT_TRUE(s.shown.empty());
    EXPECT_FALSE(s.disabled);
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"A", "B"}));
}

} // namespace
