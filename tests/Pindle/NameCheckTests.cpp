#include "Pindle/Base/ProjectConfig.h"
#include "Pindle/Base/Util.h"
#include "tests/Pindle/PindleTestSupport.h"

using namespace Pindle;

namespace {

class PindleNameChecks : public PindleTest::Fixture {
protected:
    PindleNameChecks() { captureLog(); }

    // The one warning the check logged, or "" when it logged none.
    std::string warningOf(bool result) {
        auto lines = logLines();
        log.clear();
        EXPECT_LE(lines.size(), 1u);
        EXPECT_EQ(result, lines.empty());
        if (lines.empty())
            return "";
        const size_t newline = lines.front().find('\n');
        return lines.front().substr(newline + 1);
    }
};

const std::string kName1 = "[Valid Check][Event Name] Warning! event name must not be empty!";
const std::string kName2 = "[Valid Check][Event Name] Warning! event name first char must be \"A-Za-z\"!";
const std::string kName3 = "[Valid Check][Event Name] Warning! event name must only contains \"A-Za-z\" and \"0-9_\"!";
const std::string kName4 = "[Valid Check][Event Name] Warning! event name must not starts with \"morvith_\"";
const std::string kName5 = "[Valid Check][Event Name] Warning! event name must be less then 100 chars!";
const std::string kKey2 = "[Valid Check][Event Params Key] Warning! event params key must not be empty!";
const std::string kKey3 = "[Valid Check][Event Params Key] Warning! event params first char must be \"A-Za-z\"!";
const std::string kKey4 =
    "[Valid Check][Event Params Key] Warning! event params must only contains \"A-Za-z\" and \"0-9_\"!";
const std::string kKey5 = "[Valid Check][Event Params Key] Warning! event params must be less then 128 chars!";

} // namespace

TEST_F(PindleNameChecks, EventNamesGiveTheWarningOfTheFirstRuleTheyBreak) {
    const std::pair<std::string, std::string> cases[] = {
        {"", kName1},
        {"1st_open", kName2},
        {"_private", kName2},
        {"\xC3\xA9v\xC3\xA9nement", kName2}, // "événement": an accented first letter is not ASCII
        {"app-open", kName3},
        {"app open", kName3},
        {"morvith_launch", kName4},
        {"MORVITH_launch", ""},
        {"caf\xC3\xA9_open", ""},  // a later accented letter is a letter
        {"cafe\xCC\x81_open", ""}, // so is a letter with a combining mark
        {"client_heart_beat_2", ""},
        {"a" + std::string(99, 'b'), ""},
        {"a" + std::string(100, 'b'), kName5},
        {"a" + std::string(99, 'b') + "\xCC\x81", ""}, // 100 characters, 101 code points
    };
    for (const auto& [name, warning] : cases)
        EXPECT_EQ(warningOf(Util::isValidEventName(name)), warning) << name;
}

TEST_F(PindleNameChecks, ParameterKeysStopAtTheFirstBrokenKeyOrAtProperties) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"type_string", "has space"}, kKey4},
        {{"__properties", "has space"}, ""},
        {{"has space", "__properties"}, kKey4},
        {{""}, kKey2},
        {{"9lives"}, kKey3},
        {{"a" + std::string(127, 'b')}, ""},
        {{"a" + std::string(128, 'b')}, kKey5},
    };
    for (const auto& [keys, warning] : cases)
        EXPECT_EQ(warningOf(Util::isValidEventParamKeys(keys)), warning) << (keys.empty() ? "" : keys.front());
}

TEST_F(PindleNameChecks, AWarningReachesTheLoggerAsOneLineNamingItsSource) {
    EXPECT_FALSE(Util::isValidEventName(""));
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines.front().starts_with("[Pindle] Util.cpp ")) << lines.front();
    EXPECT_NE(lines.front().find(" isValidEventName \n" + kName1), std::string::npos) << lines.front();
}

TEST_F(PindleNameChecks, WithoutALoggerLinesAreDropped) {
    ::Pindle::Pindle::appConfig()->setCustomLogger(nullptr);
    EXPECT_FALSE(Util::isValidEventName(""));
    EXPECT_EQ(testLoop().drain(), 0u);
}

TEST(PindleConfigurations, DefaultsOfTheProgramSide) {
    const PindleAppConfig config;
    EXPECT_EQ(config.uploadTimeInterval(), 3.0);
    EXPECT_TRUE(config.shouldAutoPushPageViewEvent());
    EXPECT_EQ(config.appKey(), "");
    EXPECT_EQ(config.apiHost(), "https://127.0.0.1");
    EXPECT_FALSE(config.uid());
    EXPECT_FALSE(config.globalExtraPrametersProvider());
}

TEST(PindleConfigurations, AProjectConfigurationNeedsEveryMember) {
    const std::string members = R"("project_name":"p","project_secret":"s","vantor_auth_user":"u",)"
                                R"("vantor_auth_token":"t","vantor_url":"https://h/up")";
    auto config = ProjectConfig::fromJSON("{" + members + R"(,"session_continue_interval":45,"extra":1})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->session_continue_interval, 45);
    EXPECT_EQ(config->vantor_url, "https://h/up");
    EXPECT_FALSE(ProjectConfig::fromJSON("{" + members + "}"));
    EXPECT_FALSE(ProjectConfig::fromJSON("{" + members + R"(,"session_continue_interval":4.5})"));
    EXPECT_FALSE(ProjectConfig::fromJSON("{" + members + R"(,"session_continue_interval":"45"})"));
    EXPECT_FALSE(ProjectConfig::fromJSON("{}"));
}
