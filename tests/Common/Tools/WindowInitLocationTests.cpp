#include "Common/Tools/WindowInitLocation.h"
#include "Common/Tools/WindowRecordStore.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Type = WindowInitLocationResultType;

class MemoryStore final : public WindowRecordStore {
public:
    std::optional<std::string> data(const std::string& key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    void setData(const std::string& key, std::string bytes) override { values[key] = std::move(bytes); }

    std::map<std::string, std::string> values;
};

const ScreenRect kWide{0, 0, 2560, 1440};
const ScreenRect kFullHd{0, 0, 1920, 1080};

DeviceLastWindowInfo record(ScreenRect window, ScreenRect video, ScreenRect screen) {
    return {video, window, "", screen};
}

WindowInitLocationInput input(std::optional<ScreenRect> current, std::optional<DeviceLastWindowInfo> info,
                              int renderMode = 0, std::optional<std::string> deviceId = "device-1",
                              std::vector<ScreenRect> screens = {kFullHd}) {
    return {renderMode, std::move(deviceId), current, std::move(info), std::move(screens)};
}

struct PlacementCase {
    const char* name;
    WindowInitLocationInput input;
    WindowInitLocationResult expected;
};

class FitInitRect : public testing::TestWithParam<PlacementCase> {};

TEST_P(FitInitRect, PlacesTheFirstFrame) {
    const auto& c = GetParam();
    const auto result = WindowInitLocation::getFitInitRect(c.input);
    EXPECT_EQ(result.type, c.expected.type);
    EXPECT_EQ(result.needDefaultCenter, c.expected.needDefaultCenter);
    EXPECT_DOUBLE_EQ(result.recommendRect.x, c.expected.recommendRect.x);
    EXPECT_DOUBLE_EQ(result.recommendRect.y, c.expected.recommendRect.y);
    EXPECT_DOUBLE_EQ(result.recommendRect.width, c.expected.recommendRect.width);
    EXPECT_DOUBLE_EQ(result.recommendRect.height, c.expected.recommendRect.height);
}

const ScreenRect kWideDefault{256, 124, 2048, 1192};
const ScreenRect kFullHdDefault{192, 88, 1536, 904};
const ScreenRect kWindow{100, 100, 1500, 840};

INSTANTIATE_TEST_SUITE_P(
    Cases, FitInitRect,
    testing::Values(
        PlacementCase{"NoScreen",
                      input(std::nullopt, record(kWindow, {0, 0, 1200, 700}, kFullHd)),
                      {Type::useInit, {0, 0, 1500, 840}, true}},
        PlacementCase{"NoRecord", input(kWide, std::nullopt), {Type::useDefault, kWideDefault, false}},
        PlacementCase{"NoDeviceId",
                      input(kWide, record(kWindow, {0, 0, 1200, 700}, kWide), 0, std::nullopt, {kWide}),
                      {Type::useDefault, kWideDefault, false}},
        PlacementCase{"EmptyDeviceId",
                      input(kWide, record(kWindow, {0, 0, 1200, 700}, kWide), 0, "", {kWide}),
                      {Type::useDefault, kWideDefault, false}},
        // The default lies on the screen the window opens on, wherever that screen starts: a second
        // monitor beside the primary, or a taller one reaching below it.
        PlacementCase{"DefaultOnAScreenBesideThePrimary",
                      input(ScreenRect{1920, 0, 1920, 1080}, std::nullopt),
                      {Type::useDefault, {2112, 88, 1536, 904}, false}},
        PlacementCase{"DefaultOnATallerScreenLeftOfThePrimary",
                      input(ScreenRect{-1920, -180, 1920, 1080}, std::nullopt),
                      {Type::useDefault, {-1728, -92, 1536, 904}, false}},
        PlacementCase{"OtherScreenOriginalSizeOnATallerScreen",
                      input(ScreenRect{-1920, -180, 1920, 1080}, record(kWindow, {0, 0, 1280, 720}, kWide), 1),
                      {Type::useRecommend, {-1600, 0, 1280, 720}, false}},
        PlacementCase{"SameScreenKeepsTopRight",
                      input(kFullHd, record(kWindow, {0, 0, 1200, 700}, kFullHd)),
                      {Type::useRecommend, {400, 200, 1200, 740}, false}},
        PlacementCase{"SameScreenShrinkPastMiddleKeepsOrigin",
                      input(kFullHd, record(kWindow, {0, 0, 600, 300}, kFullHd)),
                      {Type::useRecommend, {100, 100, 600, 340}, false}},
        PlacementCase{"SameScreenNoPictureKeepsTheFrame",
                      input(kFullHd, record(kWindow, {}, kFullHd)),
                      {Type::useRecommend, kWindow, false}},
        PlacementCase{"SameScreenZeroWidths",
                      input(kFullHd, record({100, 100, 0, 840}, {0, 0, 0, 700}, kFullHd)),
                      {Type::useDefault, kFullHdDefault, false}},
        PlacementCase{"SameScreenZeroHeights",
                      input(kFullHd, record({100, 100, 1500, 0}, {0, 0, 1200, 0}, kFullHd)),
                      {Type::useDefault, kFullHdDefault, false}},
        // Any attached screen counts as "the same", not only the one the window opens on.
        PlacementCase{"RecordOnAnotherAttachedScreen",
                      input(kFullHd, record({2000, 100, 1500, 840}, {0, 0, 1200, 700}, {1920, 0, 2560, 1440}), 0,
                            "device-1", {kFullHd, {1920, 0, 2560, 1440}}),
                      {Type::useRecommend, {2300, 200, 1200, 740}, false}},
        PlacementCase{"ZeroScreenRectIsAlwaysAnotherScreen",
                      input(kFullHd, record(kWindow, {0, 0, 1280, 720}, {}), 1, "device-1", {kFullHd, {}}),
                      {Type::useRecommend, {320, 180, 1280, 720}, false}},
        PlacementCase{"UnknownScreenOriginalSize",
                      input(kFullHd, record(kWindow, {0, 0, 1280, 720}, kWide), 1),
                      {Type::useRecommend, {320, 180, 1280, 720}, false}},
        PlacementCase{"OtherScreenFitsHeight",
                      input(kFullHd, record(kWindow, {0, 0, 1920, 1080}, kWide)),
                      {Type::useRecommend, {192, 88, 1536, 904}, false}},
        PlacementCase{"OtherScreenTallPicture",
                      input(kFullHd, record(kWindow, {0, 0, 1080, 1920}, kWide)),
                      {Type::useRecommend, {705.75, 68, 508.5, 944}, false}},
        PlacementCase{"OtherScreenZeroPicture",
                      input(kFullHd, record(kWindow, {}, kWide)),
                      {Type::useDefault, kFullHdDefault, false}},
        // A zero or negative picture size gives the default placement, never a window of no size.
        PlacementCase{"OtherScreenZeroPictureOriginalSize",
                      input(kFullHd, record(kWindow, {}, kWide), 1),
                      {Type::useDefault, kFullHdDefault, false}},
        PlacementCase{"OtherScreenNegativePicture",
                      input(kFullHd, record(kWindow, {0, 0, -1280, 720}, kWide), 1),
                      {Type::useDefault, kFullHdDefault, false}},
        PlacementCase{"SameScreenNegativePicture",
                      input(kFullHd, record(kWindow, {0, 0, 1200, -700}, kFullHd)),
                      {Type::useDefault, kFullHdDefault, false}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(WindowInitLocation, ResultOrdinalsAreFixed) {
    EXPECT_EQ(int(Type::useInit), 0);
    EXPECT_EQ(int(Type::useDefault), 1);
    EXPECT_EQ(int(Type::useRecommend), 2);
}

TEST(WindowInitLocation, RecordsLiveUnderTheirKeys) {
    MemoryStore store;
    WindowInitLocation location(store);
    EXPECT_EQ(location.recordKey("abc"), "deviceLastWindowInfoabc");
    EXPECT_EQ(location.messageCenterKey("abc"), "deviceLastWindowInfoabcMessageCenterWindowInfo");

    const auto control = record({120, 80, 1500, 840}, {0, 0, 1920, 1080}, kWide);
    const auto messages = record({40, 60, 900, 600}, {}, kWide);
    location.save(control, "abc");
    location.saveMessageCenterWindow(messages, "abc");
    EXPECT_TRUE(store.values.contains("deviceLastWindowInfoabc"));
    EXPECT_TRUE(store.values.contains("deviceLastWindowInfoabcMessageCenterWindowInfo"));
    EXPECT_EQ(location.load("abc"), control);
    EXPECT_EQ(location.loadMessageCenterWindow("abc"), messages);

    // A new save overwrites the old record.
    const auto moved = record({300, 80, 1500, 840}, {0, 0, 1920, 1080}, kWide);
    location.save(moved, "abc");
    EXPECT_EQ(location.load("abc"), moved);
}

TEST(WindowInitLocation, UnreadableRecordsReadAsNone) {
    MemoryStore store;
    WindowInitLocation location(store);
    EXPECT_EQ(location.load(std::nullopt), std::nullopt);
    EXPECT_EQ(location.load(""), std::nullopt);
    EXPECT_EQ(location.load("never-saved"), std::nullopt);
    store.values["deviceLastWindowInfoempty"] = "";
    EXPECT_EQ(location.load("empty"), std::nullopt);
    store.values["deviceLastWindowInfobroken"] = "{\"videoRect\":";
    EXPECT_EQ(location.load("broken"), std::nullopt);

    // An empty id is not rejected by the message-centre pair: it reads the bare key.
    location.saveMessageCenterWindow(record({1, 2, 3, 4}, {}, kWide), "");
    EXPECT_TRUE(store.values.contains("deviceLastWindowInfoMessageCenterWindowInfo"));
    EXPECT_TRUE(location.loadMessageCenterWindow(""));
    // Saving under an empty id uses the bare prefix, which a load with an empty id never reads.
    location.save(record({1, 2, 3, 4}, {}, kWide), "");
    EXPECT_TRUE(store.values.contains("deviceLastWindowInfo"));
    EXPECT_EQ(location.load(""), std::nullopt);
}

TEST(WindowInitLocation, ARecordThatCannotBeWrittenLeavesThePreviousOne) {
    MemoryStore store;
    WindowInitLocation location(store);
    const auto good = record({120, 80, 1500, 840}, {0, 0, 1920, 1080}, kWide);
    location.save(good, "abc");
    location.save(record({std::numeric_limits<double>::infinity(), 0, 10, 10}, {}, kWide), "abc");
    EXPECT_EQ(location.load("abc"), good);
}

} // namespace
