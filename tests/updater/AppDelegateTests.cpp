/*
 * Checks how the updater starts from its command line and how it quits. The argument list is
 * parsed into pairs, and setupApp() keeps them, logs them with the ids masked, reads the identity
 * file and sets up the event library. Whether that set-up happened then decides if events are
 * recorded and if quitting waits for a flush. The launch tests share the fixture's delegate, event
 * configuration and flush hooks, and move time by hand through testLoop().
 */
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/UpdaterArguments.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace VelkorUpdater;
using testing::HasSubstr;

namespace {

// The program's path followed by eleven key and value pairs, 23 entries in all. Tests change the
// list by position, so the order matters: host is at 13 with its value at 14, and the value of
// deviceID comes last. Both ids carry the path of the identity file, not an id.
std::vector<std::string> programArguments(const std::string& identity = "/nowhere/identity.json") {
    return {"/opt/velkor/bin/VelkorUpdater",
            "changeLog",
            "a\nb",
            "appFolder",
            "/opt/velkor/bin/",
            "appPath",
            "/opt/velkor/bin/Velkor",
            "appName",
            "Velkor",
            "url",
            "https://127.0.0.1:1/downloads/Velkor.zip",
            "md5",
            "0123456789abcdef0123456789abcdef",
            "host",
            "https://127.0.0.1:1",
            "versionName",
            "9.9.9",
            "versionCode",
            "99",
            "userID",
            identity,
            "deviceID",
            identity};
}

TEST(UpdaterArgumentsTest, ReadsPairsInAnyOrderAndKeepsTheLastOfARepeatedKey) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> pairs;
        bool complete;
    };
    // The first entry is the program and never part of a pair. A key left without a value is
    // dropped and makes the result incomplete, but the pairs before it stay: p, url, u, host gives
    // only url=u and complete false. The program name alone counts as complete.
    const Case cases[] = {
        {{"p"}, {}, true},
        {{"p", "url", "u", "md5", "m"}, {{"url", "u"}, {"md5", "m"}}, true},
        {{"p", "md5", "m", "url", "u"}, {{"url", "u"}, {"md5", "m"}}, true},
        {{"p", "url", "first", "url", "second"}, {{"url", "second"}}, true},
        {{"p", "url", "u", "host"}, {{"url", "u"}}, false},
        {{"p", "url"}, {}, false},
    };
    for (const auto& c : cases) {
        const auto parsed = UpdaterArguments::parse(c.arguments);
        EXPECT_EQ(parsed.pairs, c.pairs);
        EXPECT_EQ(parsed.complete, c.complete);
    }
}

TEST(UpdaterArgumentsTest, TheLogTextMasksTheIds) {
    // The text lists the keys in the map's sorted order, so deviceID comes before url. An empty id
    // is shown as empty rather than masked, which lets the log tell a missing id from a given one.
    const std::string text = UpdaterArguments::logText({{"userID", "/x/identity"}, {"deviceID", ""}, {"url", "u"}});
    EXPECT_EQ(text, R"(["deviceID": "", "url": "u", "userID": "***"])");
}

class UpdaterLaunchTest : public UpdaterTest {};

TEST_F(UpdaterLaunchTest, TheMainProgramsElevenPairsAreReadLoggedAndSetTheEventLibraryUp) {
    const auto arguments = programArguments();
    ASSERT_EQ(arguments.size(), 23u);
    delegate->setupApp(arguments);
    EXPECT_EQ(delegate->appArgs.size(), 11u);
    EXPECT_EQ(delegate->appArgs.at("changeLog"), "a\nb");
    EXPECT_TRUE(delegate->initMorvith);
    ASSERT_TRUE(eventConfig);
    EXPECT_EQ(eventConfig->vantorURL(), "https://127.0.0.1:1");
    EXPECT_EQ(eventConfig->path(), "/api/v1/event/report/batch");
    EXPECT_EQ(eventConfig->logCapacity.load(), 1);
    EXPECT_EQ(eventConfig->retryTimeInterval.load(), 2.0);
    EXPECT_EQ(eventConfig->uploadTimeInterval.load(), 10.0);
    EXPECT_EQ(eventConfig->retryTime.load(), 1);
    ASSERT_EQ(eventConfig->requestPlugins().size(), 1u);
    EXPECT_EQ(eventConfig->requestPlugins()[0]->name(), "SignPlugin");
    // getRequestHeader() returns the function that builds the headers, hence the second pair of
    // brackets; its result may be empty and is checked before use.
    const auto headers = eventConfig->getRequestHeader()();
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->size(), 11u);
    EXPECT_TRUE(logged("更新程序参数: "));
    EXPECT_TRUE(logged("\"versionCode\": \"99\""));
    // The value of both id keys must not reach the log, even when it is only a path.
    EXPECT_FALSE(logged("/nowhere/identity.json"));
    EXPECT_TRUE(logged("EventURL:https://127.0.0.1:1"));
}

TEST_F(UpdaterLaunchTest, AnUnpairedLastKeyKeepsTheEarlierPairsButLogsNothingAndSendsNoEvent) {
    auto arguments = programArguments();
    // Drops the value of deviceID, leaving that key unpaired: 22 entries, of which the first ten
    // pairs are kept.
    arguments.pop_back();
    delegate->setupApp(arguments);
    EXPECT_EQ(delegate->appArgs.size(), 10u);
    EXPECT_FALSE(delegate->initMorvith);
    EXPECT_FALSE(eventConfig);
    EXPECT_FALSE(logged("更新程序参数: "));
    // Events raised before the library is set up are dropped, not stored for later.
    DataEvent("download_pkg");
    EXPECT_TRUE(eventIds().empty());
}

TEST_F(UpdaterLaunchTest, WithoutHostNoEventLeavesAndQuittingEndsAtOnce) {
    auto arguments = programArguments();
    // Removes host together with its value. The list stays properly paired, so this is the case of
    // a missing host and not of an incomplete list.
    arguments.erase(arguments.begin() + 13, arguments.begin() + 15);
    delegate->setupApp(arguments);
    EXPECT_FALSE(delegate->initMorvith);
    EXPECT_TRUE(logged("初始化数据上报失败"));
    DataEvent("download_pkg");
    EXPECT_TRUE(eventIds().empty());
    bool replied = false;
    // With no event library there is nothing to flush, so the answer is immediate and the reply
    // callback is never called. A caller must act on the returned value and not wait for the
    // callback.
    EXPECT_EQ(delegate->applicationShouldTerminate([&] { replied = true; }), AppDelegate::TerminateReply::now);
    EXPECT_EQ(flushes, 0);
    EXPECT_FALSE(replied);
}

TEST_F(UpdaterLaunchTest, AnEmptyHostStillSetsTheLibraryUpWithAnEmptyAddress) {
    auto arguments = programArguments();
    // Position 14 is the value of host. Only a missing key stops the set-up; an empty value passes
    // through as the address.
    arguments[14] = "";
    delegate->setupApp(arguments);
    EXPECT_TRUE(delegate->initMorvith);
    ASSERT_TRUE(eventConfig);
    EXPECT_EQ(eventConfig->vantorURL(), "");
}

TEST_F(UpdaterLaunchTest, QuittingBeforeTheUpdateReportsStopAndEndsAfterTheFlushOrOneSecond) {
    delegate->setupApp(programArguments());
    int replies = 0;
    // The answer "later" promises one call of the callback, made by whichever comes first: the end
    // of the flush or the one-second limit.
    EXPECT_EQ(delegate->applicationShouldTerminate([&] { ++replies; }), AppDelegate::TerminateReply::later);
    EXPECT_EQ(eventIds(), std::vector<std::string>{"update_stop"});
    EXPECT_EQ(flushes, 1);
    // Running the queued work without moving the clock must not reply, since neither the flush nor
    // the limit has ended yet.
    testLoop().drain();
    EXPECT_EQ(replies, 0);
    testLoop().advance(1.0);
    EXPECT_EQ(replies, 1);
    // The flush ending later changes nothing.
    flushCompletion();
    testLoop().drain();
    EXPECT_EQ(replies, 1);
}

TEST_F(UpdaterLaunchTest, AFlushThatEndsFirstRepliesOnceAndAFinishedUpdateReportsNoStop) {
    delegate->setupApp(programArguments());
    // A finished update suppresses only the update_stop event; quitting still flushes and still
    // answers later.
    delegate->updateFinished = true;
    int replies = 0;
    EXPECT_EQ(delegate->applicationShouldTerminate([&] { ++replies; }), AppDelegate::TerminateReply::later);
    EXPECT_TRUE(eventIds().empty());
    flushCompletion();
    testLoop().drain();
    EXPECT_EQ(replies, 1);
    // Passes the one-second limit after the reply was given, to show that the timer does not reply
    // a second time.
    testLoop().advance(1.0);
    EXPECT_EQ(replies, 1);
}

TEST_F(UpdaterLaunchTest, ReopenBringsAWindowForwardOnlyWhenNoneIsVisible) {
    int broughtForward = 0;
    // The first argument says whether a window is visible. The result is true exactly when the
    // callback was run, so the two calls together bring a window forward once.
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(false, [&] { ++broughtForward; }));
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(true, [&] { ++broughtForward; }));
    EXPECT_EQ(broughtForward, 1);
}

TEST_F(UpdaterLaunchTest, TheIdentityFileIsReadAndDeleted) {
    const auto file = scratch / "identity/identity-1.json";
    ScratchFolder::write(file, R"({"userID":"10001","deviceID":"dev-7"})");
    ::chmod(file.c_str(), 0600);
    // The same path goes in as userID and deviceID, while the real ids stand in the file and end
    // up in delegate->identity.
    delegate->setupApp(programArguments(file.string()));
    ASSERT_TRUE(delegate->identity);
    EXPECT_EQ(delegate->identity->userID, "10001");
    EXPECT_EQ(delegate->identity->deviceID, "dev-7");
    // The file is used once: after the start the ids are held in memory only, and they don't show
    // up in the log either.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(logged("10001"));
}

} // namespace
