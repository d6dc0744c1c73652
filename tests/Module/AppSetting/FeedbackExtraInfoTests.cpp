#include "Module/Feedback/FeedbackExtraInfo.h"

#include <gtest/gtest.h>

namespace {

using Info = std::map<std::string, std::string>;

TEST(FeedbackExtraInfo, NamesTheDevicesOnceEachAndNeverAnEmptyOne) {
    struct Case {
        const char* name;
        std::optional<std::string> deviceId;
        std::vector<std::string> lastTwo;
        Info expected;
    };
    const Case cases[] = {
        {"nothing known", std::nullopt, {}, {{"log_collect_id", "L"}, {"controller_device_id", ""}}},
        {"two devices",
         "R",
         {"A", "B"},
         {{"log_collect_id", "L"},
          {"controller_device_id", "R"},
          {"controlled_device_id_1", "A"},
          {"controlled_device_id_2", "B"}}},
        {"one device",
         "R",
         {"A"},
         {{"log_collect_id", "L"}, {"controller_device_id", "R"}, {"controlled_device_id_1", "A"}}},
        {"same twice",
         "R",
         {"A", "A"},
         {{"log_collect_id", "L"}, {"controller_device_id", "R"}, {"controlled_device_id_1", "A"}}},
        {"empty first", "R", {"", "B"}, {{"log_collect_id", "L"}, {"controller_device_id", "R"}}},
        {"empty second",
         "R",
         {"A", ""},
         {{"log_collect_id", "L"}, {"controller_device_id", "R"}, {"controlled_device_id_1", "A"}}},
        {"empty only", "R", {""}, {{"log_collect_id", "L"}, {"controller_device_id", "R"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeedbackExtraInfo::make("L", c.deviceId, c.lastTwo), c.expected) << c.name;
}

} // namespace
