// One application of a remote device: its reply coding, the stored form the device page's cache keeps, the copy a
// page edits and the comparison that tells whether an edited list differs.

#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Extension/String+Helpers.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ApplicationItemModel> full() {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = "d-1";
    item->appId = "app-1";
    item->appType = 1;
    item->name = "Éditeur 图片";
    item->iconUrl = "https://127.0.0.1/static/icons/d-1.jpg";
    item->coverUrl = "https://127.0.0.1/static/covers/d-1.jpg";
    item->targetPath = "C:\\editor.exe";
    item->appStatus = 1;
    item->pinedAt = 0;
    item->lastLaunchedAt = 1767200000;
    item->letter = "editeur tu pian";
    item->index = 4;
    item->isLocalData = true;
    item->isPressed = true;
    return item;
}

std::optional<ApplicationListResponse> roundTrip(const ApplicationListResponse& list) {
    const auto stored = list.archive();
    return stored ? ApplicationListResponse::unarchive(*stored) : std::nullopt;
}

TEST(ApplicationRecord, ReplyMembersDecodeOnlyWhenOfTheirKind) {
    struct Case {
        const char* item;
        bool decodes;
        std::optional<std::int64_t> pinedAt;
    } cases[] = {
        {R"({"dapp_id":"a"})", true, std::nullopt},
        {R"({"dapp_id":"a","pined_at":null})", true, std::nullopt},
        {R"({"dapp_id":"a","pined_at":0})", true, 0},
        {R"({"dapp_id":"a","pined_at":1767000000})", true, 1767000000},
        {R"({"dapp_id":"a","app_status":"1"})", false, std::nullopt},
        {R"({"dapp_id":"a","pined_at":"0"})", false, std::nullopt},
        {R"({"dapp_id":7})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        // The item stands after a good one: one bad item fails the whole list.
        const auto text = std::string(R"({"device_app_list":[{"dapp_id":"ok"},)") + c.item + "]}";
        const auto list = json::decode<ApplicationListResponse>(text);
        ASSERT_EQ(list.ok(), c.decodes) << c.item;
        if (c.decodes) {
            EXPECT_EQ(list->deviceAppList.at(1)->pinedAt, c.pinedAt) << c.item;
        }
    }
}

TEST(ApplicationRecord, EncodingLeavesOutWhatIsAbsentAndTheLocalMembers) {
    ApplicationItemModel only;
    only.dappId = "d-9";
    only.letter = "x";
    only.index = 3;
    only.isLocalData = true;
    EXPECT_EQ(*json::encode(only), R"({"dapp_id":"d-9"})");
}

TEST(ApplicationRecord, TheStoredFormKeepsTheLocalMembersButNotThePressedState) {
    ApplicationListResponse list;
    list.deviceAppList = {full(), std::make_shared<ApplicationItemModel>()};
    const auto back = roundTrip(list);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->deviceAppList.size(), 2u);
    const auto& item = *back->deviceAppList[0];
    const auto& source = *list.deviceAppList[0];
    EXPECT_TRUE(item.hasSameContent(source));
    EXPECT_EQ(item.appStatus, 1);
    EXPECT_EQ(item.pinedAt, 0);
    EXPECT_EQ(item.lastLaunchedAt, 1767200000);
    EXPECT_EQ(item.letter, "editeur tu pian");
    EXPECT_EQ(item.index, 4);
    EXPECT_TRUE(item.isLocalData);
    EXPECT_FALSE(item.isPressed);

    const auto& empty = *back->deviceAppList[1];
    EXPECT_FALSE(empty.dappId || empty.appType || empty.name || empty.pinedAt || empty.letter);
    EXPECT_EQ(empty.index, 0);
    EXPECT_FALSE(empty.isLocalData);
}

TEST(ApplicationRecord, AStoredValueOfTheWrongKindReadsAsAbsent) {
    struct Case {
        const char* item;
        std::function<bool(const ApplicationItemModel&)> expected;
    } cases[] = {
        {R"({"dapp_id":"a","app_type":"1"})", [](auto& i) { return i.dappId == "a" && !i.appType; }},
        {R"({"name":5,"pined_at":0})", [](auto& i) { return !i.name && i.pinedAt == 0; }},
        {R"({"pined_at":1.5,"letter":["x"]})", [](auto& i) { return !i.pinedAt && !i.letter; }},
        {R"({"dapp_id":null,"index":"3","isLocalData":1})",
         [](auto& i) { return !i.dappId && i.index == 0 && !i.isLocalData; }},
        {R"({"index":-2,"isLocalData":true})", [](auto& i) { return i.index == -2 && i.isLocalData; }},
        // A file written before the local members were stored.
        {R"({"dapp_id":"a","app_status":1,"last_launched_at":9})",
         [](auto& i) { return i.dappId == "a" && i.appStatus == 1 && i.lastLaunchedAt == 9 && !i.letter; }},
    };
    for (const auto& c : cases) {
        const auto list = ApplicationListResponse::unarchive(std::string(R"({"device_app_list":[)") + c.item + "]}");
        ASSERT_TRUE(list) << c.item;
        ASSERT_EQ(list->deviceAppList.size(), 1u);
        EXPECT_TRUE(c.expected(*list->deviceAppList[0])) << c.item;
    }
    // Bytes that hold no record fail the read.
    for (const char* text : {"", "[]", "{"})
        EXPECT_FALSE(ApplicationListResponse::unarchive(text)) << text;
    // A record without a list of items, or with one item that is none, reads back with an empty list.
    for (const char* text : {"{}", R"({"other":[{"dapp_id":"a"}]})", R"({"device_app_list":{}})",
                             R"({"device_app_list":[1]})", R"({"device_app_list":[{"dapp_id":"a"},"b"]})"}) {
        const auto list = ApplicationListResponse::unarchive(text);
        ASSERT_TRUE(list) << text;
        EXPECT_TRUE(list->deviceAppList.empty()) << text;
    }
}

TEST(ApplicationRecord, ACopyIsSeparateAndCarriesNoLocalSpelling) {
    const auto source = full();
    const auto copy = source->copyModel();
    ASSERT_NE(copy, source);
    EXPECT_TRUE(copy->hasSameContent(*source));
    EXPECT_FALSE(copy->letter);
    EXPECT_FALSE(copy->isLocalData);
    EXPECT_EQ(copy->index, 4);
    EXPECT_TRUE(copy->isPressed);
    EXPECT_EQ(copy->lastLaunchedAt, source->lastLaunchedAt);
    copy->pinedAt.reset();
    EXPECT_EQ(source->pinedAt, 0);
}

TEST(ApplicationRecord, SameContentIgnoresWhatChangesOnItsOwn) {
    using Change = std::function<void(ApplicationItemModel&)>;
    const std::pair<Change, bool> cases[] = {
        {[](auto& i) { i.pinedAt.reset(); }, true},
        {[](auto& i) { i.appStatus = 0; }, true},
        {[](auto& i) { i.lastLaunchedAt = 1; }, true},
        {[](auto& i) { i.letter.reset(), i.index = 0, i.isLocalData = false, i.isPressed = false; }, true},
        {[](auto& i) { i.appId.reset(); }, false},
        {[](auto& i) { i.name = "Editeur"; }, false},
        {[](auto& i) { i.appType = 2; }, false},
        {[](auto& i) { i.targetPath.reset(); }, false},
        {[](auto& i) { i.iconUrl = ""; }, false},
    };
    const auto source = full();
    for (size_t n = 0; n < std::size(cases); ++n) {
        auto other = *source;
        cases[n].first(other);
        EXPECT_EQ(other.hasSameContent(*source), cases[n].second) << n;
        EXPECT_EQ(source->hasSameContent(other), cases[n].second) << n;
    }
    // Nothing is not the empty text.
    ApplicationItemModel absent;
    ApplicationItemModel empty;
    empty.appId = "";
    EXPECT_FALSE(absent.hasSameContent(empty));
    EXPECT_TRUE(absent.hasSameContent(ApplicationItemModel{}));
}

TEST(ApplicationRecord, PictureAddressesNeedText) {
    ApplicationItemModel item;
    EXPECT_FALSE(item.iconURL());
    item.iconUrl = "";
    EXPECT_FALSE(item.iconURL());
    item.iconUrl = "https://127.0.0.1:4433/static/icons/a.jpg";
    EXPECT_EQ(item.iconURL(), item.iconUrl);
    item.coverUrl = "";
    EXPECT_FALSE(item.coverURL());
}

TEST(ApplicationRecord, ChineseMeansAnIdeographStrictlyInsideTheBlock) {
    const std::pair<const char*, bool> cases[] = {
        {"图片编辑", true}, {"Photo 编辑", true}, {"Photo Editor", false}, {"Éditeur", false},
        {"\u4E00", false},  {"A\u9FFF", false},   {"\u4E01", true},        {"", false},
    };
    for (const auto& [text, chinese] : cases)
        EXPECT_EQ(includesChinese(text), chinese) << text;
}

} // namespace
