// The device management list and panel rules: grouping, this computer's place, row images, the rows of a device in
// a control session, the action bar's states and the title and row measures.

#include "Extension/String+Helpers.h"
#include "Module/DeviceManage/ViewModel/DeviceManageBottomActionState.h"
#include "Module/DeviceManage/ViewModel/DeviceManageDetailLayout.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePageFlow.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePresenter.h"
#include "tests/Module/DeviceManage/DeviceManageTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace devicemanage_test;
using ::testing::ElementsAre;

// Rows as text: "[pc 2]" for a header, the device id for a device row.
std::vector<std::string> shown(const DeviceManageListViewModel& list) {
    std::vector<std::string> out;
    for (const auto& row : list.listModel.value()) {
        if (row->isHeader) {
            // Indexed by the numeric value of deviceType, so the order of these words must match
            // the order of that enum, and a new kind needs a new word here.
            const char* kind[] = {"pc", "mobile", "tv"};
            out.push_back(std::string("[") + kind[int(row->deviceType)] + " " + std::to_string(row->headerCount()) +
                          "]");
        } else {
            out.push_back(row->deviceData->deviceID);
        }
    }
    return out;
}

// This computer moves to the head only within the computer group. In the "no computers" case "me"
// is a phone and stays second, behind "p1". Groups without devices get no header.
TEST(DeviceManageList, GroupsInOrderWithThisComputerFirst) {
    struct Case {
        const char* name;
        DataResponse<MyDeviceListResponse> reply;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"this computer second", reply("me", {device("other"), device("me")}), {"[pc 2]", "me", "other"}},
        {"no computers", reply("me", {}, {device("p1", 2), device("me", 3)}), {"[mobile 2]", "p1", "me"}},
        // Listed twice: the last entry heads the group and the other keeps its place; no row is lost.
        {"this computer twice", reply("me", {device("me"), device("a"), device("me")}), {"[pc 3]", "me", "me", "a"}},
        {"only televisions", reply("me", {}, {}, {device("t1", 5), device("t2", 5)}), {"[tv 2]", "t1", "t2"}},
        {"all groups",
         reply("me", {device("a"), device("b"), device("me")}, {device("p", 2)}, {device("t", 5)}),
         {"[pc 3]", "me", "a", "b", "[mobile 1]", "p", "[tv 1]", "t"}},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so no rows carry over from the case before.
        auto list = std::make_shared<DeviceManageListViewModel>();
        list->setListData(c.reply);
        EXPECT_EQ(shown(*list), c.rows) << c.name;
    }
    // A phone carrying this computer's id is neither moved nor marked.
    auto list = std::make_shared<DeviceManageListViewModel>();
    // Kept in a variable because the reply shares the object: what setListData writes to it can be
    // read here afterwards.
    auto phone = device("me", 3);
    list->setListData(reply("me", {}, {device("p1", 2), phone}));
    EXPECT_FALSE(phone->isCurrent);
    // The local id is still filled in, although the device is not taken for this computer.
    EXPECT_EQ(phone->localDeviceID, "me");
    // Nothing to build from: the rows stay.
    list->setListData(std::nullopt);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"[mobile 2]", "p1", "me"}));
}

// Platforms 2 to 5 have images of their own. Every other value tried here, including 0, 6 and -1,
// falls back to the window image, so an unknown platform still gets a picture.
TEST(DeviceManageList, PlatformImages) {
    const std::tuple<std::int64_t, bool, const char*> cases[] = {
        {2, true, "device_manage_android_online"}, {3, true, "device_manage_ios_online"},
        {4, false, "device_manage_ios_offline"},   {5, true, "device_manage_tv_online"},
        {0, true, "device_manage_window_online"},  {1, false, "device_manage_window_offline"},
        {6, true, "device_manage_window_online"},  {-1, false, "device_manage_window_offline"},
    };
    for (const auto& [platform, online, image] : cases)
        EXPECT_EQ(DeviceManageListCellModel::platformImage(online, platform), image) << platform;
}

// A page that only answers for its model.
struct Page final : DeviceManagePresenter {
    // The page does nothing on each call; the test reads the models directly and needs the
    // presenter only because the flow requires one.
    void refreshViews(const std::shared_ptr<DeviceManageListViewModel>&) override {}
    void updateLayout(bool, bool) override {}
    void reloadListTable() override {}
    void showLoading(const std::string&) override {}
    void hideLoading() override {}
    void showError(const Error&) override {}
    void showSuccessToast(const std::string&) override {}
    bool showEditPopup(const std::string&, std::function<bool(const std::string&)>, std::function<void()>) override {
        return false;
    }
    void closeEditPopup() override {}
    bool showDeleteAlert(std::function<void(int)>) override { return false; }
};

// A device is in a session when its id is in the control list built from the reply. That covers
// both the controlled computer and its controller, and it turns off removal in the bar and the
// edit mark on each detail row.
TEST(DeviceManageList, ADeviceInASessionCanBeNeitherRenamedNorRemoved) {
    World world;
    Page page;
    auto flow = DeviceManagePageFlow::make(page, world.services());
    flow->start();
    // Before the reply: this computer's record, no control list.
    auto list = flow->deviceManageViewModel()->deviceManageListViewModel;
    // Row 0 is the group's header, so this computer's record is row 1.
    EXPECT_TRUE(list->listModel.value()[1]->isSelected());
    // Through all the cases here the first flag is true for this computer, the third for a device
    // in a session, and the second is the opposite of the third.
    EXPECT_EQ(DeviceManageBottomActionState::from(list), (DeviceManageBottomActionState{true, true, false}));

    // "studio" names "laptop" as its participant, which puts both ids in the control list.
    world.answerList(reply("me", {device("me"), device("studio", 1, {"laptop"}), device("laptop"), device("free")}));
    auto model = flow->deviceManageViewModel();
    // Read again after the reply, so the cases below run against the model's current list.
    list = model->deviceManageListViewModel;
    struct Case {
        const char* id;
        DeviceManageBottomActionState bar;
        bool canEdit;
    };
    const Case cases[] = {
        {"studio", {false, false, true}, false}, // controlled
        {"laptop", {false, false, true}, false}, // a controller of another computer
        {"free", {false, true, false}, true},
        {"me", {true, true, false}, true},
    };
    for (const auto& c : cases) {
        // A new record with nothing but the id: "studio" has no participants here, so the session
        // must be recognised through the control list and not through the record itself.
        auto chosen = device(c.id);
        // Set by hand, because this record never passed through setListData, which marks this
        // computer.
        chosen->isCurrent = std::string(c.id) == "me";
        // The bar is worked out from the list alone, so the selection made on the page's model
        // must be visible through it.
        model->userSelectDevice = chosen;
        list->setDetailData(*chosen, {{"Computer name", "x"}, {"CPU", "y"}});
        EXPECT_EQ(DeviceManageBottomActionState::from(list), c.bar) << c.id;
        for (const auto& row : list->detailModel.value())
            EXPECT_EQ(row.editCanEdit, c.canEdit) << c.id;
    }
    // No selection gives the same bar as a free device, and so does a missing list further down.
    model->userSelectDevice.reset();
    EXPECT_EQ(DeviceManageBottomActionState::from(list), (DeviceManageBottomActionState{false, true, false}));
    // Rows whose list model is gone are editable and nothing is selected.
    auto orphan = std::make_shared<DeviceManageListViewModel>();
    orphan->setDetailData(*device("studio"), {{"a", "b"}});
    EXPECT_TRUE(orphan->detailModel.value()[0].editCanEdit);
    EXPECT_EQ(DeviceManageBottomActionState::from(nullptr), (DeviceManageBottomActionState{false, true, false}));
}

// A title that is too wide loses its middle and keeps equal parts of both ends around "...".
TEST(DeviceManageDetail, TitlesFitWithin450Points) {
    // Ten points a character.
    const DeviceManageDetailLayout::MeasureWidth width = [](const std::string& text) {
        return 10.0 * graphemeCount(text);
    };
    // 45 characters measure exactly 450, and the limit itself still fits, so nothing is cut.
    EXPECT_EQ(DeviceManageDetailLayout::fitTitle(std::string(45, 'a'), width), std::string(45, 'a'));
    // A single character has no middle to cut and is returned whole, however wide it measures.
    EXPECT_EQ(DeviceManageDetailLayout::fitTitle("x", [](const std::string&) { return 999.0; }), "x");
    // 60 characters measure 600. The two halves use different letters, so the result shows which
    // end each part came from.
    const std::string name = std::string(30, 'a') + std::string(30, 'b');
    const std::string fitted = DeviceManageDetailLayout::fitTitle(name, width);
    // 21 + "..." + 21 fill 450 exactly.
    EXPECT_EQ(fitted, std::string(21, 'a') + "..." + std::string(21, 'b'));
    // Characters, not bytes: each of these is one.
    const std::string wide = "\xC3\xA9";
    // 60 characters in 120 bytes. A cut made by bytes could split one in two or leave the wrong
    // number on each side.
    std::string accented;
    for (int i = 0; i < 60; ++i)
        accented += wide;
    std::string expected;
    for (int i = 0; i < 21; ++i)
        expected += wide;
    EXPECT_EQ(DeviceManageDetailLayout::fitTitle(accented, width), expected + "..." + expected);
    // Nothing fits but the dots.
    EXPECT_EQ(
        DeviceManageDetailLayout::fitTitle("abcdef", [](const std::string& t) { return t == "..." ? 1.0 : 500.0; }),
        "...");
}

TEST(DeviceManageDetail, RowHeightsAndTheEditButtonsPlace) {
    // 17 points a line, 10 characters a line per 100 points.
    const DeviceManageDetailLayout::MeasureHeight height = [](const std::string& text, double w) {
        if (text.empty() || w <= 0)
            return 0.0;
        // Not less than one character a line, so a width under 10 cannot inflate the number of
        // lines.
        return 17.0 * std::ceil(double(text.size()) / std::max(1.0, w / 10));
    };
    using L = std::vector<std::string>;
    // The rows in turn: no data, an empty list, a single string, a value that wraps, and an empty
    // value.
    const std::optional<std::vector<DeviceManageDetailCellModel>> rows =
        std::vector<DeviceManageDetailCellModel>{{std::nullopt, true},
                                                 {L{}, true},
                                                 {L{"only"}, true},
                                                 {L{"Name", std::string(25, 'x')}, true},
                                                 {L{"Name", ""}, true}};
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 0, 220, height), 0);
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 1, 220, height), 0);
    // A row with one string still has a height: one line of 17 plus 18 gives 35.
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 2, 220, height), 17 + 18);
    // The 25 characters take 3 lines, so the value gets roughly 84 to 125 of the 220 points and
    // the label takes the rest. The height is 51 + 18 = 69.
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 3, 220, height), 3 * 17 + 18);
    // An empty value measures 0 but gives 36, not 18, so the row does not collapse.
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 4, 220, height), 36);
    // An index past the end and a missing list both give 0 instead of being read.
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 9, 220, height), 0);
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(std::nullopt, 0, 220, height), 0);
    // Narrower than the label column.
    EXPECT_EQ(DeviceManageDetailLayout::tableRowHeight(rows, 3, 100, height), 36);

    // The last character of a wrapped value sits on its third line.
    const auto at = DeviceManageDetailLayout::editButtonOffset({52, 34, 8, 17});
    // The character starts at 52 and is 8 wide, so it ends at 60; the button follows 4 points
    // later. Its y of 33 is one point above the character's top, which is 34 after two lines of
    // 17.
    EXPECT_EQ(at.x, 64);
    EXPECT_EQ(at.y, 33);
}

} // namespace
