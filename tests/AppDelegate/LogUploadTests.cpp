/*
 * Follows log files from disk into zip archives and on to an upload. A request first asks for a
 * token and target, then archives the logs, then hands the file to the transport, whose callbacks
 * remove it and, on success, send the events. The transport here only records the request, so each
 * test decides when and how an upload ends by calling the callback itself. Archiving takes real
 * time, so tests that expect an upload run the loop until it arrives. The last tests check the
 * link building and the archiver directly.
 */
#include "AppDelegate/LogArchive.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Log/Log.h"
#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>
#include <mutex>
#include <set>
#include <unzip.h>

namespace {

// The entry names of a zip archive and the text of each.
std::map<std::string, std::string> unzipAll(const std::filesystem::path& archive) {
    std::map<std::string, std::string> entries;
    // An archive that cannot be opened gives an empty map, so a test sees it as missing entries.
    unzFile file = unzOpen64(archive.c_str());
    if (!file)
        return entries;
    // The library keeps a cursor in the open file: each step moves it to the next entry, and any
    // status but UNZ_OK, such as the end of the list, stops the loop.
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        std::string text(info.uncompressed_size, '\0');
        unzOpenCurrentFile(file);
        // Folder entries and empty files have no bytes to read, so they stay in the map with an
        // empty text.
        if (!text.empty())
            unzReadCurrentFile(file, text.data(), static_cast<unsigned>(text.size()));
        unzCloseCurrentFile(file);
        entries[name] = text;
    }
    unzClose(file);
    return entries;
}

// Keeps what it was asked to upload and answers as the test says.
class RecordingTransport final : public LogUploadTransport {
public:
    void upload(const std::filesystem::path& file, const std::string& url, const std::string& token,
                Callbacks callbacks) override {
        // Both this and count take the lock, so a test can poll count while an upload comes in
        // from another thread. Tests read uploads directly only after count has reached the number
        // they wait for.
        std::lock_guard lock(mutex);
        // The archive is unpacked right here because the program deletes it as soon as a callback
        // ends the upload; a later look would find no file.
        uploads.push_back({file, url, token, unzipAll(file), std::move(callbacks)});
    }
    struct Upload {
        std::filesystem::path file;
        std::string url;
        std::string token;
        std::map<std::string, std::string> entries;
        Callbacks callbacks;
    };
    size_t count() {
        std::lock_guard lock(mutex);
        return uploads.size();
    }
    std::mutex mutex;
    std::vector<Upload> uploads;
};

class LogUpload : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The transport is set before make(), so the delegate under test is built with it.
        services.logUploadTransport = transport;
        ScratchFolder::write(dataFolder / "Logs/streamerLog/streamer_log.1.txt", "controller side");
        ScratchFolder::write(dataFolder / "Logs/controlledLog/connection_log.1.txt", "controlled side");
        ScratchFolder::write(dataFolder / "Logs/controlledLog/old/connection_log.2.txt", "older");
        Log::info("a line of the program's own log");
        // Makes sure the line is on disk before an archive of the log is made.
        Log::flush();
        make();
    }
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
};

TEST_F(LogUpload, ZipsTheNewestLogsAndBothEngineFoldersThenUploadsWithTheServicesToken) {
    logTokens.push_back(DravinResponse{"upload-token", "https://files.test/upload"});
    delegate->uploadLogFiles({"collect-1", "user-device-2", "device-3"});
    // Draining the loop once would not be enough, since the archive is made by a worker and the
    // upload follows when that is done.
    ASSERT_TRUE(testLoop().runUntil([&] { return transport->count() == 1; }));

    const auto& upload = transport->uploads[0];
    EXPECT_EQ(upload.url, "https://files.test/upload");
    EXPECT_EQ(upload.token, "upload-token");
    EXPECT_EQ(upload.file.parent_path(), dataFolder / "UploadLog");
    std::set<std::string> names;
    for (const auto& [name, text] : upload.entries)
        names.insert(name);
    // Inside the archive each engine folder keeps its own name, and subfolders such as old are
    // included.
    EXPECT_TRUE(names.count("controlledLog/connection_log.1.txt"));
    EXPECT_TRUE(names.count("controlledLog/old/connection_log.2.txt"));
    EXPECT_TRUE(names.count("streamerLog/streamer_log.1.txt"));
    EXPECT_EQ(upload.entries.at("streamerLog/streamer_log.1.txt"), "controller side");
    // Only the start of the log's name is known here, so the entry is searched by prefix.
    const auto ownLog = std::find_if(names.begin(), names.end(),
                                     [](const std::string& name) { return name.rfind("VelkorMac", 0) == 0; });
    EXPECT_NE(ownLog, names.end());
    EXPECT_EQ(delegate->uploadLogEventTriggerModel()->collectId, "collect-1");

    // Plays the server's success answer. The archive must be gone right after it, and both events
    // must carry the link.
    upload.callbacks.success("https://files.test/store/log_1.zip");
    EXPECT_FALSE(std::filesystem::exists(upload.file));
    // The stored address travels as a query value of the jump link, so its colon, slashes and
    // underscore are escaped, the last as %5F.
    const std::string jump = "https://service.test/api/v1/tool/dv/private/url/jump?url="
                             "https%3A%2F%2Ffiles.test%2Fstore%2Flog%5F1.zip";
    const auto reported = eventsNamed("log_file_event");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0].params, testing::ElementsAre(std::pair<std::string, ShellEventValue>{"url", jump}));
    const auto sent = eventsNamed("client_upload_log");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].error);
    // The three ids given to uploadLogFiles come back in this fixed order after the link; other
    // tests here pick them by index.
    const ShellEventParams expected = {
        {"url", jump}, {"collect_id", "collect-1"}, {"user_device_id", "user-device-2"}, {"device_id", "device-3"}};
    EXPECT_EQ(sent[0].params, expected);
}

TEST_F(LogUpload, EachRequestHasItsOwnArchiveAndItsOwnTrigger) {
    logTokens = {DravinResponse{"t1", "https://files.test/a"}, DravinResponse{"t2", "https://files.test/b"}};
    // Both requests are made before either has finished, so a trigger kept in one shared place
    // would give both events the id "second".
    delegate->uploadLogFiles({"first", std::nullopt, std::nullopt});
    delegate->uploadLogFiles({"second", std::nullopt, std::nullopt});
    ASSERT_TRUE(testLoop().runUntil([&] { return transport->count() == 2; }));
    EXPECT_NE(transport->uploads[0].file, transport->uploads[1].file);

    for (auto& upload : transport->uploads)
        upload.callbacks.success("https://files.test/" + upload.token);
    std::set<std::string> collectIds;
    // The parameter at index 1 is the collect id. A set is used because the two archives may be
    // ready in either order.
    for (const auto& event : eventsNamed("client_upload_log"))
        collectIds.insert(std::get<std::string>(event.params[1].second));
    EXPECT_EQ(collectIds, (std::set<std::string>{"first", "second"}));
}

TEST_F(LogUpload, NothingIsUploadedWithoutATargetOrWithATargetThatIsNoAddress) {
    // The four targets are refused for different reasons: none given, no address at all, http
    // instead of https, and https without a host.
    logTokens = {DravinResponse{"t", std::nullopt}, DravinResponse{"t", "not an address"},
                 DravinResponse{"t", "http://files.test/a"}, DravinResponse{"t", "https:///a"}};
    for (int i = 0; i < 4; ++i)
        delegate->uploadLogFiles({});
    testLoop().drain();
    // Refused before zipping: no archive is ever made, so no worker is left running.
    std::error_code error;
    EXPECT_TRUE(!std::filesystem::exists(dataFolder / "UploadLog", error) ||
                std::filesystem::is_empty(dataFolder / "UploadLog", error));
    // Three lines for four requests: the one without a target is not logged with this message.
    EXPECT_EQ(log.matching("uploadLogFiles-no https upload address").size(), 3u);
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(LogUpload, WithoutAFeedbackConfigurationTheTokenRequestAnswersAnError) {
    // Setting services and calling make() again replaces the fixture's delegate with one that has
    // no feedback configuration.
    services.feedbackConfigure = nullptr;
    make();
    // The outer optional tells "never answered" apart from "answered without a token", which the
    // inner values alone could not.
    std::optional<std::pair<std::optional<std::string>, std::optional<Error>>> answer;
    delegate->feedbackResponseToken(
        [&](std::optional<std::string> token, std::optional<Error> error) { answer.emplace(token, error); });
    testLoop().drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->first);
    EXPECT_TRUE(answer->second.has_value());
}

TEST_F(LogUpload, FailuresAreLoggedAndTheArchiveRemoved) {
    // The first reply fails the token request, so nothing gets as far as an archive. The second
    // lets the upload start, and the transport then fails it.
    logTokens = {networkError(), DravinResponse{"t", "https://files.test/a"}};
    delegate->uploadLogFiles({});
    testLoop().drain();
    EXPECT_EQ(log.matching("uploadLogFiles-request-could not connect").size(), 1u);

    delegate->uploadLogFiles({});
    ASSERT_TRUE(testLoop().runUntil([&] { return transport->count() == 1; }));
    transport->uploads[0].callbacks.failure("timed out");
    EXPECT_EQ(log.matching("uploadLogFiles-dravinTask-timed out").size(), 1u);
    // A failed upload removes its archive just as a successful one does, so failures do not pile
    // up files.
    EXPECT_FALSE(std::filesystem::exists(transport->uploads[0].file));
    EXPECT_TRUE(eventsNamed("client_upload_log").empty());
}

TEST_F(LogUpload, WithoutADataFolderTheRequestStopsWithAnError) {
    services.programDataFolder.clear();
    make();
    // The target is a good one, so the missing data folder is the only thing that can stop the
    // request.
    logTokens = {DravinResponse{"t", "https://files.test/a"}};
    delegate->uploadLogFiles({});
    testLoop().drain();
    EXPECT_EQ(log.matching("uploadLogFiles-no application data folder").size(), 1u);
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(LogUpload, FeedbackGetsTheLogsAndBothEngineArchivesAndStartsAnUploadForItsCollectId) {
    DeviceInfo::setDeviceID("mac-1");
    delegate->uploadLogEventCollectId = "feedback-9";
    logTokens = {DravinResponse{"t", "https://files.test/a"}};
    std::optional<std::vector<AppDelegate::FeedbackLogFile>> files;
    delegate->feedbackDidStartUploadLogFileModels([&](auto list) { files = std::move(list); });
    // The file list and the upload arrive on their own, in no promised order, so the test waits
    // for both.
    ASSERT_TRUE(testLoop().runUntil([&] { return files.has_value() && transport->count() == 1; }));

    ASSERT_GE(files->size(), 3u);
    // The two engine archives are the last entries, controller first. The program's own logs come
    // before them in unknown number, which is why the index counts from the end.
    const auto& controller = (*files)[files->size() - 2];
    const auto& controlled = files->back();
    EXPECT_EQ(controller.showName, "streamer_log_controller.zip");
    EXPECT_EQ(controlled.showName, "streamer_log_controlled.zip");
    // Here the folder's files sit at the root of the archive, while the uploaded archive keeps
    // them under the folder's name.
    EXPECT_EQ(unzipAll(controller.fileURL).at("streamer_log.1.txt"), "controller side");
    EXPECT_TRUE(unzipAll(controlled.fileURL).count("old/connection_log.2.txt"));
    EXPECT_THAT(collectIds, testing::ElementsAre("feedback-9"));

    transport->uploads[0].callbacks.success("https://files.test/x");
    const auto sent = eventsNamed("client_upload_log");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params[1].second, ShellEventValue(std::string("feedback-9")));
    EXPECT_EQ(sent[0].params[2].second, ShellEventValue(std::string("")));
    // With no trigger passed in by the test, the device id in the event is the stored one.
    EXPECT_EQ(sent[0].params[3].second, ShellEventValue(std::string("mac-1")));
}

TEST_F(LogUpload, OverlappingFeedbackRequestsGetArchivesOfTheirOwnThatGoWithTheirLastHolder) {
    // Adds 40 files of 20000 characters, each filled with one letter chosen by its number, so the
    // content of an archive can be checked by name.
    for (int i = 0; i < 40; ++i)
        ScratchFolder::write(dataFolder / ("Logs/streamerLog/part." + std::to_string(i) + ".txt"),
                             std::string(20000, char('a' + i % 26)));
    logTokens = {DravinResponse{"t", "https://files.test/a"}, DravinResponse{"t", "https://files.test/b"}};
    std::optional<std::vector<AppDelegate::FeedbackLogFile>> first, second;
    // The second request starts while the first may still be archiving the same folders, so
    // neither may write over the other's files.
    delegate->feedbackDidStartUploadLogFileModels([&](auto list) { first = std::move(list); });
    delegate->feedbackDidStartUploadLogFileModels([&](auto list) { second = std::move(list); });
    ASSERT_TRUE(testLoop().runUntil([&] { return first && second && transport->count() == 2; }));

    std::set<std::filesystem::path> archives;
    for (const auto* list : {&*first, &*second}) {
        ASSERT_GE(list->size(), 2u);
        for (const auto& file : {(*list)[list->size() - 2], list->back()}) {
            archives.insert(file.fileURL);
            const auto entries = unzipAll(file.fileURL);
            if (file.showName == "streamer_log_controller.zip") {
                // The 40 parts and the one file from SetUp make 41 entries, with no unfinished or
                // foreign archive among them.
                EXPECT_EQ(entries.size(), 41u);
                EXPECT_EQ(entries.at("streamer_log.1.txt"), "controller side");
                // 39 % 26 is 13, and the letter 13 places after 'a' is 'n'.
                EXPECT_EQ(entries.at("part.39.txt"), std::string(20000, 'n'));
            } else {
                EXPECT_EQ(file.showName, "streamer_log_controlled.zip");
                EXPECT_EQ(entries.at("old/connection_log.2.txt"), "older");
            }
        }
    }
    // Two requests with two engine archives each: four different paths mean that none is shared.
    EXPECT_EQ(archives.size(), 4u);

    // Once nothing holds a request's records (its upload ended either way), its archives are gone.
    first.reset();
    // The archives of one request share a folder of their own, so the parent path tells whose they
    // are. Dropping the first list must remove its files and leave those of the second, which is
    // still held.
    for (const auto& archive : archives)
        EXPECT_EQ(std::filesystem::exists(archive), archive.parent_path() == second->back().fileURL.parent_path());
    second.reset();
    for (auto& upload : transport->uploads)
        upload.callbacks.success("https://files.test/" + upload.token);
    // Looks through the log folders for leftovers: finished or partial archives there would be
    // packed again by the next request. The logs themselves must survive.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder / "Logs")) {
        EXPECT_NE(entry.path().extension(), ".zip") << entry.path();
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
    EXPECT_TRUE(std::filesystem::exists(dataFolder / "Logs/streamerLog/streamer_log.1.txt"));
}

TEST_F(LogUpload, TheFeedbackTokenIsPassedOnButNeverLogged) {
    // The first request gets a token, the second an error. One shared callback collects both
    // answers in order.
    feedbackTokens = {DravinResponse{"secret-token", std::nullopt}, networkError()};
    std::vector<std::pair<std::optional<std::string>, bool>> answers;
    const auto answer = [&](std::optional<std::string> token, std::optional<Error> error) {
        answers.emplace_back(token, error.has_value());
    };
    delegate->feedbackResponseToken(answer);
    delegate->feedbackResponseToken(answer);
    testLoop().drain();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].first, "secret-token");
    EXPECT_FALSE(answers[0].second);
    EXPECT_FALSE(answers[1].first);
    EXPECT_TRUE(answers[1].second);
    // The token reaches the caller but must not show up in any log line, while the failure of the
    // second request is logged.
    EXPECT_TRUE(log.matching("secret-token").empty());
    EXPECT_EQ(log.matching("feedback-request-could not connect").size(), 1u);
}

TEST(LogJumpURL, EscapesEverythingButLettersDigitsDashDotAndTilde) {
    EXPECT_EQ(AppDelegate::logJumpURL("https://s", "https://a.b/c_d~e-f?g=h&i"),
              "https://s/api/v1/tool/dv/private/url/jump?url=https%3A%2F%2Fa.b%2Fc%5Fd~e-f%3Fg%3Dh%26i");
    // Escaping works on UTF-8 bytes: this one letter is the two bytes C3 BC, so it becomes two
    // escapes.
    EXPECT_EQ(AppDelegate::logJumpURL("https://s", "ü"), "https://s/api/v1/tool/dv/private/url/jump?url=%C3%BC");
}

TEST(LogArchiveTest, StoresFilesAtTheRootAndFoldersUnderTheirNameWithoutFollowingLinks) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "one.log", "1");
    ScratchFolder::write(scratch / "engine/a.txt", "a");
    ScratchFolder::write(scratch / "engine/deep/b.txt", "b");
    ScratchFolder::write(scratch / "outside/secret.txt", "s");
    // The link points to a folder with a real file, so if it were followed, secret.txt would
    // appear among the names below.
    std::filesystem::create_directory_symlink(scratch / "outside", scratch / "engine/link");
    std::filesystem::create_directories(scratch / "empty");

    const auto archive = scratch / "out.zip";
    // The return value is an error when there is one, so false means success. A path that does not
    // exist is passed over and does not fail the archive.
    EXPECT_FALSE(
        LogArchive::zip({scratch / "one.log", scratch / "engine", scratch / "missing", scratch / "empty"}, archive));
    const auto entries = unzipAll(archive);
    std::set<std::string> names;
    for (const auto& [name, text] : entries)
        names.insert(name);
    // Folders have entries of their own ending in a slash, which is how an empty folder is kept.
    EXPECT_EQ(names, (std::set<std::string>{"one.log", "engine/", "engine/a.txt", "engine/deep/", "engine/deep/b.txt",
                                            "empty/"}));
    EXPECT_EQ(entries.at("engine/deep/b.txt"), "b");

    // The target's parent folder is not created, so the archive cannot be opened for writing and
    // an error comes back.
    EXPECT_TRUE(LogArchive::zip({scratch / "one.log"}, scratch / "no-such-folder/out.zip"));
}

} // namespace
