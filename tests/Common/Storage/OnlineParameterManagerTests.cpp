/*
 * Drives OnlineParameterManager with a fake fetch and checks the switch in memory, the cache file
 * and the number of success notifications. A test sets the reply, starts a fetch and drains the
 * test loop before it looks at results. Further tests cover the repeating timer and the move of an
 * old cache folder. The last one kills a child process in the middle of its writes to see that the
 * cache file stays whole.
 */
#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/NSCoderManager.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Tools/FilePathUtils.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The request layer's part, played from reply data texts: the data decodes as ConfiguresResponse or the request
// fails with the decoding error.
class OnlineParameterManagerTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The request is recorded before decoding, so failed ones count too. The reply is read at
        // the time of the call: set replyData before starting a fetch.
        manager.setConfiguresFetch([this](const std::vector<std::string>& types) {
            requests.push_back(types);
            auto decoded = json::decode<ConfiguresResponse>(replyData);
            return decoded ? Promise<ConfiguresResponse>::fulfilled(decoded.value())
                           : Promise<ConfiguresResponse>::rejected(decoded.error());
        });
    }

    // Gives the raw text, so the tests also pin the key order and which empty values are left out.
    std::string cacheText() const { return ScratchFolder::read(NSCoderManager::cacheFile("OnlineParameter")); }

    OnlineParameterManager manager;
    std::string replyData = "{}";
    std::vector<std::vector<std::string>> requests;
    int posts = 0;
    // Declared after posts, so the counter exists before the callback can run and outlives the
    // token.
    NotificationToken observation =
        NotificationCenter::defaultCenter().observe(NotificationName::updateOnlineParameterSuccessNotification, nullptr,
                                                    nullptr, [this](const Notification&) { ++posts; });
};

// A reply without an entry for the type counts as enabled: {} takes the switch from false to true.
TEST_F(OnlineParameterManagerTest, AnEmptyReplyTurnsFileTransferOn) {
    EXPECT_FALSE(manager.onlineParameter.fileTransfer);
    manager.fetchingAppLaunchOnlineParameter();
    testLoop().drain();
    EXPECT_EQ(requests, (std::vector<std::vector<std::string>>{{"mac_filetransfer_prd"}}));
    EXPECT_TRUE(manager.onlineParameter.fileTransfer);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(cacheText(), R"({"fileTransfer":true,"configures":{}})");
}

TEST_F(OnlineParameterManagerTest, ADisabledSwitchTurnsItOffAndKeepsItsPopUp) {
    // The first fetch turns the switch on; without it, the false expected below would be just the
    // starting value.
    manager.fetchingAppLaunchOnlineParameter();
    testLoop().drain();
    // The null title and the unknown key x are both accepted, and neither reaches the cache.
    replyData = R"({"mac_filetransfer_prd":{"enable":false,"popUpInfo":{"btn_text":"Go","title":null}},"x":1})";
    manager.fetchingConfigPeriodically({"mac_filetransfer_prd"});
    testLoop().drain();
    EXPECT_FALSE(manager.onlineParameter.fileTransfer);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(
        cacheText(),
        R"({"fileTransfer":false,"configures":{"mac_filetransfer_prd":{"enable":false,"popUpInfo":{"btn_text":"Go"}}}})");
    // Reads the file back through the decoder, which shows that the written form can be loaded
    // again.
    auto cached = NSCoderManager::unarchiveOnlineParameter("OnlineParameter");
    ASSERT_TRUE(cached && cached->configures && cached->configures->fileTransferRes);
    EXPECT_EQ(cached->configures->fileTransferRes->popUpInfo->btnText, "Go");
}

TEST_F(OnlineParameterManagerTest, AFailedReplyChangesNothing) {
    manager.fetchingAppLaunchOnlineParameter();
    testLoop().drain();
    // Taken after one good reply, so there is a state to lose: switch on, one notification, a
    // written cache.
    const std::string cached = cacheText();

    LogCapture log;
    // In turn: enable missing, enable of the wrong type, and a wrong type deeper down. The last
    // one holds a valid enable of false, yet the switch must stay on: a reply is applied whole or
    // not at all.
    for (const char* data :
         {R"({"mac_filetransfer_prd":{"popUpInfo":{}}})", R"({"mac_filetransfer_prd":{"enable":"no"}})",
          R"({"mac_filetransfer_prd":{"enable":false,"popUpInfo":{"title":5}}})"}) {
        replyData = data;
        manager.fetchingConfigPeriodically({"mac_filetransfer_prd"});
        testLoop().drain();
        EXPECT_TRUE(manager.onlineParameter.fileTransfer) << data;
    }
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(cacheText(), cached);
    EXPECT_EQ(log.matching("开关需求-定时查询后台配置-error - ").size(), 3u);
}

TEST_F(OnlineParameterManagerTest, OnlyTheFileTransferTypeIsApplied) {
    // The same {} reply would turn the switch on if the file transfer type had been asked for.
    manager.fetchingConfigPeriodically({"app_viewscreen_limit"});
    testLoop().drain();
    EXPECT_FALSE(manager.onlineParameter.fileTransfer);
    EXPECT_EQ(posts, 0);
}

TEST_F(OnlineParameterManagerTest, AnUnreadableCacheIsLoggedAndReplaced) {
    ScratchFolder::write(NSCoderManager::cacheFile("OnlineParameter"), "{not json");
    LogCapture log;
    // The damaged file does not hold up the fetch: the reply is applied and written over it.
    manager.fetchingConfigPeriodically({"mac_filetransfer_prd"});
    testLoop().drain();
    EXPECT_EQ(cacheText(), R"({"fileTransfer":true,"configures":{}})");
    EXPECT_EQ(log.lines().size(), 2u); // the periodic fetch's debug line and the cache error
}

TEST_F(OnlineParameterManagerTest, TheTimerFetchesEvery600SecondsAndIsReplacedNotDoubled) {
    manager.scheduleConfigTimer();
    // If the first timer were still running, one period would give two requests instead of one.
    manager.scheduleConfigTimer();
    // Stops one second short of the period; the next step reaches exactly 600.
    testLoop().advance(599);
    EXPECT_TRUE(requests.empty());
    testLoop().advance(1);
    EXPECT_EQ(requests.size(), 1u);
    testLoop().advance(600);
    EXPECT_EQ(requests, (std::vector<std::vector<std::string>>(2, {"mac_filetransfer_prd"})));
}

TEST_F(OnlineParameterManagerTest, TheLaunchMovesAnOldDocumentsCacheOnce) {
    const fs::path oldFolder = Paths::documents() / "Online_Parameter_Cache";
    ScratchFolder::write(oldFolder / "OnlineParameter", R"({"fileTransfer":true})");
    replyData = R"({"mac_filetransfer_prd":{"enable":false}})";
    // A rejected fetch writes no cache, so the text read below can only come from the move.
    manager.setConfiguresFetch([](const std::vector<std::string>&) {
        return Promise<ConfiguresResponse>::rejected(Error("test", 1, "offline"));
    });
    manager.fetchingAppLaunchOnlineParameter();
    testLoop().drain();
    EXPECT_FALSE(fs::exists(oldFolder));
    EXPECT_EQ(cacheText(), R"({"fileTransfer":true})");
    // The cache does not seed the switch.
    EXPECT_FALSE(manager.onlineParameter.fileTransfer);

    // With the old folder gone, a second call still reports success and leaves the moved file
    // alone.
    EXPECT_TRUE(NSCoderManager::moveDocumentCacheToAppFile());
    EXPECT_EQ(cacheText(), R"({"fileTransfer":true})");
}

// The old folder is removed only if it holds the file to be moved, so other content is not lost.
TEST_F(OnlineParameterManagerTest, AnOldFolderWithoutTheFileIsLeftInPlace) {
    const fs::path oldFolder = Paths::documents() / "Online_Parameter_Cache";
    ScratchFolder::write(oldFolder / "other", "x");
    manager.fetchingAppLaunchOnlineParameter();
    testLoop().drain();
    EXPECT_TRUE(fs::exists(oldFolder / "other"));
}

TEST_F(OnlineParameterManagerTest, AMoveThatCannotReplaceTheNewFileDropsTheOldFolder) {
    const fs::path oldFolder = Paths::documents() / "Online_Parameter_Cache";
    ScratchFolder::write(oldFolder / "OnlineParameter", R"({"fileTransfer":false})");
    // The two files differ so that the winner can be told: the newer true stays and the old false
    // goes with its folder.
    ScratchFolder::write(NSCoderManager::cacheFile("OnlineParameter"), R"({"fileTransfer":true})");
    manager.setConfiguresFetch([](const std::vector<std::string>&) {
        return Promise<ConfiguresResponse>::rejected(Error("test", 1, "offline"));
    });
    manager.fetchingAppLaunchOnlineParameter();
    testLoop().drain();
    EXPECT_FALSE(fs::exists(oldFolder));
    EXPECT_EQ(cacheText(), R"({"fileTransfer":true})");
}

TEST(OnlineParameterCacheFile, ACrashWhileWritingLeavesTheOldOrTheNewContent) {
    ScratchFolder scratch;
    Paths::setRootForTesting(scratch.path());
    OnlineParameter on;
    on.fileTransfer = true;
    // Makes the two states differ in length as well as in value, so a mixture of both would match
    // neither text.
    on.configures = ConfiguresResponse{};
    NSCoderManager::archiveOnlineParameter(on, "OnlineParameter");
    const std::string onText = ScratchFolder::read(NSCoderManager::cacheFile("OnlineParameter"));

    // The kill lands at a different point of a write each time, hence many rounds.
    for (int round = 0; round < 20; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            OnlineParameter off;
            // The child never leaves this loop by itself; the parent ends it. Even rounds write
            // off, odd ones on, beginning with off.
            for (long i = 0;; ++i) {
                NSCoderManager::archiveOnlineParameter(i % 2 ? on : off, "OnlineParameter");
                // Reports once, after the first complete write, so the kill falls among the writes
                // that follow.
                if (i == 0 && ::write(ready[1], "x", 1) != 1)
                    std::_Exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child has written once. The parent's own write end is closed by now, so
        // a child that died early gives 0 here instead of a wait without end.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The child has been waited for, so nothing writes to the file any more.
        const std::string text = ScratchFolder::read(NSCoderManager::cacheFile("OnlineParameter"));
        EXPECT_TRUE(text == onText || text == R"({"fileTransfer":false})") << "round " << round << ": " << text;
    }
    // The root outlasts this test, so it is set back for those that follow.
    Paths::setRootForTesting({});
}

} // namespace
