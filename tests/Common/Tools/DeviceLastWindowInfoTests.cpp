#include "Common/Tools/DeviceLastWindowInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceLastWindowInfo, ReadsTheStoredForm) {
    const auto info = DeviceLastWindowInfo::decode(
        R"({"videoRect":[[0,0],[1920,1080]],"windowRect":[[120,80],[1500,840]],"screenTitle":"",)"
        R"("screenRect":[[0,0],[2560,1440]]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->videoRect, (ScreenRect{0, 0, 1920, 1080}));
    EXPECT_EQ(info->windowRect, (ScreenRect{120, 80, 1500, 840}));
    EXPECT_EQ(info->screenTitle, "");
    EXPECT_EQ(info->screenRect, (ScreenRect{0, 0, 2560, 1440}));
}

TEST(DeviceLastWindowInfo, WritesWholeNumbersPlainAndRoundTrips) {
    const DeviceLastWindowInfo info{{0, 0, 1920, 1080}, {705.75, 68, 508.5, 944}, "", {-1920, 0, 1920, 1080}};
    const auto json = info.encode();
    ASSERT_TRUE(json);
    EXPECT_NE(json->find(R"("videoRect":[[0,0],[1920,1080]])"), std::string::npos) << *json;
    EXPECT_NE(json->find(R"("windowRect":[[705.75,68],[508.5,944]])"), std::string::npos) << *json;
    EXPECT_NE(json->find(R"("screenTitle":"")"), std::string::npos);
    EXPECT_EQ(DeviceLastWindowInfo::decode(*json), info);
}

TEST(DeviceLastWindowInfo, EveryMemberIsRequiredAndOthersAreIgnored) {
    const char* const rejected[] = {
        R"({"videoRect":[[0,0],[1,1]],"windowRect":[[0,0],[1,1]],"screenRect":[[0,0],[1,1]]})",
        R"({"videoRect":[[0,0],[1,1]],"screenTitle":"","screenRect":[[0,0],[1,1]]})",
        R"({"videoRect":[[0,0],[1,1]],"windowRect":[[0,0],[1,1]],"screenTitle":3,"screenRect":[[0,0],[1,1]]})",
        R"({"videoRect":[[0,0],["1",1]],"windowRect":[[0,0],[1,1]],"screenTitle":"","screenRect":[[0,0],[1,1]]})",
        R"({"videoRect":[0,0,1,1],"windowRect":[[0,0],[1,1]],"screenTitle":"","screenRect":[[0,0],[1,1]]})",
        R"({"videoRect":[[0,0]],"windowRect":[[0,0],[1,1]],"screenTitle":"","screenRect":[[0,0],[1,1]]})",
        R"([1,2,3])",
        "",
        "not json",
    };
    for (const char* json : rejected) {
        EXPECT_EQ(DeviceLastWindowInfo::decode(json), std::nullopt) << json;
    }
    const auto extra = DeviceLastWindowInfo::decode(
        R"({"videoRect":[[0,0],[1,1]],"windowRect":[[2,3],[4,5]],"screenTitle":"Display","screenRect":[[0,0],[1,1]],)"
        R"("kept":true})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->windowRect, (ScreenRect{2, 3, 4, 5}));
    EXPECT_EQ(extra->screenTitle, "Display");
}

} // namespace
