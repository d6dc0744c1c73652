/*
 * Checks how transfer lists are saved per user and device, read back record by record, and
 * preserved when a record or a whole list cannot be handled. A list is one JSON array under a
 * single key, in a store named after the user and the device. Text records pass through
 * saveRecords() and readRecords() with a reader that judges each one, while typed rows use
 * saveModels() and getModels(). Background saves need waitForWrites() before their result is
 * examined. Most tests use in-memory stores; the last one writes through LMDB in one process and
 * reads in another.
 */
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/linux/LmdbEnvironment.h"
#include "tests/Common/Storage/LogCapture.h"

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Accepts objects whose "index" is an integer, as the real record requires it; collects what it reads.
struct IndexReader {
    std::vector<std::string> read;
    // The returned function writes into this object, so the IndexReader must outlive its use. It
    // answers nullopt for an accepted record and the reason for a refused one.
    FileTransferStoreManager::RecordReader reader() {
        return [this](std::string_view text) -> std::optional<std::string> {
            rapidjson::Document doc;
            // The length is passed because a string_view need not end in a null character.
            doc.Parse(text.data(), text.size());
            // The order matters: rapidjson may look up a member only on an object, and only one
            // that exists. Malformed text ends as a non-object and is refused by the first test,
            // as is a bare number.
            if (!doc.IsObject() || !doc.HasMember("index") || !doc["index"].IsInt64())
                return std::string("keyNotFound index");
            read.emplace_back(text);
            return std::nullopt;
        };
    }
};

// A record with the shape of a transfer row: required members, an optional one, a nested object.
struct Row {
    std::int64_t index = 0;
    std::optional<std::string> fileName;
    std::map<std::string, double> status;

    // Names are given in camel case here although the stored text uses file_name. An empty
    // optional leaves its member out altogether, while an empty map is still written as {}.
    static constexpr auto jsonFields() {
        return std::tuple{json::field("index", &Row::index), json::field("fileName", &Row::fileName),
                          json::field("status", &Row::status)};
    }
};

FileTransferStoreManager::RecordReader acceptAll() {
    return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

class FileTransferStoreManagerTest : public testing::Test {
protected:
    FakeKeyValueStores stores_;
    std::optional<std::string> signedIn_;
    // Declared last because it is built from stores_ and reads signedIn_ through the fixture. The
    // user is asked for at each call, so a test can sign someone in after construction.
    FileTransferStoreManager manager_{stores_.opener(), [this] { return signedIn_; }};
};

TEST_F(FileTransferStoreManagerTest, EmptyListWithNobodySignedInGoesToUserZero) {
    manager_.saveRecords({}, std::nullopt, "dev", acceptAll());
    // Saving an empty list still writes "[]", so it replaces the stored list instead of leaving it
    // alone.
    EXPECT_EQ(stores_.store("fileTransferMap_0_dev")->data(FileTransferStoreManager::storeKey), "[]");
    IndexReader reader;
    manager_.readRecords(std::nullopt, "dev", reader.reader());
    EXPECT_TRUE(reader.read.empty());
}

// A user id passed in wins over the signed-in one, and "0" is used when there is neither.
TEST_F(FileTransferStoreManagerTest, StoreIdFollowsGivenThenSignedInUser) {
    EXPECT_EQ(manager_.storeID(std::nullopt, "d1"), "fileTransferMap_0_d1");
    signedIn_ = "42";
    EXPECT_EQ(manager_.storeID(std::nullopt, "d1"), "fileTransferMap_42_d1");
    EXPECT_EQ(manager_.storeID(std::string("7"), "d1"), "fileTransferMap_7_d1");

    manager_.saveRecords({R"({"index":1})"}, std::nullopt, "d1", acceptAll());
    manager_.saveRecords({R"({"index":2})"}, std::nullopt, "d2", acceptAll());
    manager_.saveRecords({R"({"index":3})"}, std::string("7"), "d1", acceptAll());
    // The same device under another user, and another device under the same user, each get a store
    // of their own, so none of the three saves overwrites another.
    EXPECT_EQ(stores_.store("fileTransferMap_42_d1")->data(FileTransferStoreManager::storeKey), R"([{"index":1}])");
    EXPECT_EQ(stores_.store("fileTransferMap_42_d2")->data(FileTransferStoreManager::storeKey), R"([{"index":2}])");
    EXPECT_EQ(stores_.store("fileTransferMap_7_d1")->data(FileTransferStoreManager::storeKey), R"([{"index":3}])");
}

// Keys change case at every depth, also inside arrays, while values and the order of members and
// records stay put. Reading reverses it exactly: lastTransferedByte is stored as
// last_transfered_byte and comes back as the same text.
TEST_F(FileTransferStoreManagerTest, StoresSnakeCaseAndReadsBackInOrder) {
    const std::vector<std::string> records = {
        R"({"index":3,"transferType":{"local":{}},"status":{"paused":{"auto":true,"progress":0.25}}})",
        R"({"index":1,"transferType":{"remote":{}},"status":{"sendSuccess":{}},"lastTransferedByte":10})",
        R"({"index":2,"fileInfos":[{"relPath":"a","resumePoint":4}]})",
    };
    manager_.saveRecords(records, std::nullopt, "dev", acceptAll());
    EXPECT_EQ(stores_.store("fileTransferMap_0_dev")->data(FileTransferStoreManager::storeKey),
              R"([{"index":3,"transfer_type":{"local":{}},"status":{"paused":{"auto":true,"progress":0.25}}},)"
              R"({"index":1,"transfer_type":{"remote":{}},"status":{"send_success":{}},"last_transfered_byte":10},)"
              R"({"index":2,"file_infos":[{"rel_path":"a","resume_point":4}]}])");
    IndexReader reader;
    manager_.readRecords(std::nullopt, "dev", reader.reader());
    EXPECT_EQ(reader.read, records);
}

TEST_F(FileTransferStoreManagerTest, AnUnreadableRecordIsDroppedAloneAndSurvivesTheNextSave) {
    LogCapture log;
    stores_.store("fileTransferMap_0_dev")
        ->setData(FileTransferStoreManager::storeKey,
                  R"([{"index":1},{"index":"two","future_field":1},{"index":3},7])");
    IndexReader reader;
    manager_.readRecords(std::nullopt, "dev", reader.reader());
    EXPECT_EQ(reader.read, (std::vector<std::string>{R"({"index":1})", R"({"index":3})"}));
    // Two records are refused, the one whose index is text and the bare 7, and each is logged
    // separately.
    EXPECT_EQ(log.matching("文件存储错误 - keyNotFound index").size(), 2u);

    IndexReader check;
    // The save gets the same strict reader, and the stored records it refuses survive the rewrite.
    // They follow the new list in their stored order with their text unchanged, unknown field
    // included; the readable ones are replaced by what is given.
    manager_.saveRecords({R"({"index":3})", R"({"index":1})"}, std::nullopt, "dev", check.reader());
    EXPECT_EQ(stores_.store("fileTransferMap_0_dev")->data(FileTransferStoreManager::storeKey),
              R"([{"index":3},{"index":1},{"index":"two","future_field":1},7])");
}

TEST_F(FileTransferStoreManagerTest, ARecordThatCannotBeEncodedWritesNothing) {
    manager_.saveRecords({R"({"index":1})"}, std::nullopt, "dev", acceptAll());
    // The second record is cut short. The valid one beside it is not written either, so the
    // earlier list stays whole.
    manager_.saveRecords({R"({"index":2})", R"({"index":)"}, std::nullopt, "dev", acceptAll());
    EXPECT_EQ(stores_.store("fileTransferMap_0_dev")->data(FileTransferStoreManager::storeKey), R"([{"index":1}])");
}

TEST_F(FileTransferStoreManagerTest, StoredBytesThatAreNoListReadAsEmptyAndAreReplacedByTheNextSave) {
    auto store = stores_.store("fileTransferMap_0_dev");
    // One value is not JSON at all, the other is valid JSON but not an array. Both read as empty,
    // and reading leaves the bytes as they were.
    for (const char* stored : {"not json", R"({"index":1})"}) {
        store->setData(FileTransferStoreManager::storeKey, stored);
        IndexReader reader;
        manager_.readRecords(std::nullopt, "dev", reader.reader());
        EXPECT_TRUE(reader.read.empty()) << stored;
        EXPECT_EQ(store->data(FileTransferStoreManager::storeKey), stored);
    }
    // Unlike a single unreadable record inside a list, such content is not carried over into the
    // new list.
    manager_.saveRecords({R"({"index":5})"}, std::nullopt, "dev", acceptAll());
    EXPECT_EQ(store->data(FileTransferStoreManager::storeKey), R"([{"index":5}])");
}

TEST_F(FileTransferStoreManagerTest, AStoreThatCannotBeOpenedSavesNothingAndReadsNothing) {
    stores_.unopenable.insert("fileTransferMap_9_dev");
    testing::internal::CaptureStdout();
    manager_.saveRecords({R"({"index":1})"}, std::string("9"), "dev", acceptAll());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("9"), std::string::npos);
    // The failure prints exactly one line, and it contains the user id.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    IndexReader reader;
    manager_.readRecords(std::string("9"), "dev", reader.reader());
    EXPECT_TRUE(reader.read.empty());
    // The failed open leaves no store behind.
    EXPECT_FALSE(stores_.has("fileTransferMap_9_dev"));
}

TEST_F(FileTransferStoreManagerTest, OpensEachStoreOnce) {
    for (int i = 0; i < 3; ++i) {
        manager_.saveRecords({}, std::nullopt, "dev", acceptAll());
        manager_.readRecords(std::nullopt, "dev", acceptAll());
    }
    // Six calls for one store id share a single open, so the manager keeps the store it opened.
    EXPECT_EQ(stores_.opens, 1);
}

TEST_F(FileTransferStoreManagerTest, TypedRecordsRoundTripAndABadOneStaysStored) {
    signedIn_ = "42";
    manager_.saveModels(std::vector<Row>{{2, "b.txt", {{"progress", 0.5}}}, {1, std::nullopt, {}}}, std::nullopt,
                        "dev");
    auto store = stores_.store("fileTransferMap_42_dev");
    EXPECT_EQ(store->data(FileTransferStoreManager::storeKey),
              R"([{"index":2,"file_name":"b.txt","status":{"progress":0.5}},{"index":1,"status":{}}])");

    // Written behind the manager's back: the empty status of row 2 shows up in the final save, so
    // getModels() reads the stored bytes rather than remembering the rows saved earlier.
    store->setData(
        FileTransferStoreManager::storeKey,
        R"([{"index":2,"file_name":"b.txt","status":{}},{"index":true,"status":{}},{"index":1,"status":{}}])");
    auto rows = manager_.getModels<Row>(std::nullopt, "dev");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileName, "b.txt");
    EXPECT_EQ(rows[1].index, 1);

    manager_.saveModels(rows, std::nullopt, "dev");
    // The record with a boolean index was left out of rows, yet the save keeps it and moves it
    // behind the typed ones.
    EXPECT_EQ(store->data(FileTransferStoreManager::storeKey),
              R"([{"index":2,"file_name":"b.txt","status":{}},{"index":1,"status":{}},{"index":true,"status":{}}])");
}

// JSON has no form for NaN, so the second list cannot be encoded and the first one stays stored.
TEST_F(FileTransferStoreManagerTest, ARowJSONCannotHoldWritesNothing) {
    manager_.saveModels(std::vector<Row>{{1, std::nullopt, {}}}, std::nullopt, "dev");
    manager_.saveModels(std::vector<Row>{{2, std::nullopt, {{"speed", std::nan("")}}}}, std::nullopt, "dev");
    EXPECT_EQ(stores_.store("fileTransferMap_0_dev")->data(FileTransferStoreManager::storeKey),
              R"([{"index":1,"status":{}}])");
}

TEST_F(FileTransferStoreManagerTest, AListThatCannotBeStoredSaysSoInTheLog) {
    LogCapture log;
    manager_.saveModels(std::vector<Row>{{2, std::nullopt, {{"speed", std::nan("")}}}}, std::nullopt, "dev");
    EXPECT_EQ(log.matching("the transfer list is not stored").size(), 1u);
}

// Names as the file system gives them, in any encoding, and text holding the code points the store maps bytes to.
TEST_F(FileTransferStoreManagerTest, EveryNameComesBackByteForByteAndTheStoreStaysUTF8) {
    // Mixes broken UTF-8, such as a cut-off sequence, an overlong form and a value past U+10FFFF,
    // with valid names. The valid ones include code points the mapping itself uses, which must not
    // be mistaken for mapped bytes on the way back.
    const std::vector<std::string> names{"caf\xe9.txt",
                                         "\xff\xfe",
                                         "half\xc3",
                                         "\xc0\xaf",
                                         "\xed\xa0\x80 surrogate",
                                         "\xf4\x90\x80\x80",
                                         "\xf4\x8f\xbe\x80 kept",
                                         "\xf4\x8f\xbf\xbf",
                                         "中文.txt",
                                         "plain.txt",
                                         ""};
    std::vector<Row> rows;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows.push_back({std::int64_t(i), names[i], {}});
    manager_.saveModels(rows, std::nullopt, "dev");

    // A reader that knows nothing of the mapping still reads every record.
    std::vector<Row> plain;
    // Decodes each record directly instead of through getModels(), so mapped names are not turned
    // back. A stored record that was not decodable would be refused here and make the count fall
    // short.
    manager_.readRecords(std::nullopt, "dev", [&plain](std::string_view record) -> std::optional<std::string> {
        auto decoded = json::decode<Row>(record);
        if (!decoded)
            return decoded.error().description();
        plain.push_back(std::move(decoded.value()));
        return std::nullopt;
    });
    ASSERT_EQ(plain.size(), names.size());
    // Only ordinary names are compared, since these must be stored unmapped and readable by
    // anyone.
    EXPECT_EQ(plain[9].fileName, "plain.txt");
    EXPECT_EQ(plain[8].fileName, "中文.txt");

    // getModels() undoes the mapping, so all eleven names must match byte for byte. The empty name
    // has to return as an empty string, not as a missing value.
    const auto back = manager_.getModels<Row>(std::nullopt, "dev");
    ASSERT_EQ(back.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(back[i].fileName, names[i]) << i;
}

// A list stored before names were kept byte for byte reads as it was.
TEST_F(FileTransferStoreManagerTest, AListStoredBeforeReadsAsItWas) {
    stores_.store("fileTransferMap_0_dev")
        ->setData(
            FileTransferStoreManager::storeKey,
            R"([{"index":1,"file_name":"caf\u00e9.txt","status":{}},{"index":2,"file_name":"a\"b","status":{}}])");
    const auto rows = manager_.getModels<Row>(std::nullopt, "dev");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileName, "caf\xc3\xa9.txt");
    EXPECT_EQ(rows[1].fileName, "a\"b");
}

// A store whose writes wait until the test lets them go: the list being written holds the queue meanwhile.
class HeldStore final : public KeyValueStore {
public:
    std::optional<std::string> data(std::string_view key) const override { return kept.data(key); }
    // Announces its arrival before it blocks, so the test can tell that a write has begun.
    // released is never reset, so writes that come after release() pass straight through.
    bool setData(std::string_view key, std::string_view value) override {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        // Lets the lock go first, so the actual write does not hold up waitForAWrite() or
        // release().
        lock.unlock();
        return kept.setData(key, value);
    }
    bool removeValue(std::string_view key) override { return kept.removeValue(key); }
    std::vector<std::string> allKeys() const override { return kept.allKeys(); }

    // The count is tested as well as the signal, so this returns at once if the writer got here
    // first.
    void waitForAWrite() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered > 0; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

    FakeKeyValueStore kept;
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool released = false;
};

// While one list is being written, the lists given after it wait; only the last of them is written next.
TEST(FileTransferStoreInBackground, ANewerListReplacesOneStillWaitingAndTheLastIsStored) {
    auto held = std::make_shared<HeldStore>();
    FileTransferStoreManager manager([held](const std::string&) { return held; },
                                     [] { return std::optional<std::string>("7"); });
    manager.saveModelsInBackground(std::vector<Row>{{1, std::nullopt, {}}}, std::nullopt, "dev");
    // List 1 must already be inside the write. If it were still waiting, a later list could
    // replace it and the number of writes would depend on timing.
    held->waitForAWrite();
    manager.saveModelsInBackground(std::vector<Row>{{2, std::nullopt, {}}}, std::nullopt, "dev");
    manager.saveModelsInBackground(std::vector<Row>{{3, "c.txt", {}}}, std::nullopt, "dev");
    manager.saveModelsInBackground(std::vector<Row>{{4, "d.txt", {}}}, std::nullopt, "dev");
    held->release();
    manager.waitForWrites();
    // List 1 was being written; 2 and 3 were each replaced while they waited, and 4 is the one
    // left. That makes two writes for four saves.
    EXPECT_EQ(held->kept.writes, 2);
    EXPECT_EQ(held->kept.data(FileTransferStoreManager::storeKey), R"([{"index":4,"file_name":"d.txt","status":{}}])");
}

TEST(FileTransferStoreOnDisk, RecordsWrittenByOneProcessAreReadByTheNext) {
    // mkdtemp() fills in the X characters in place, so it needs a writable string and not a
    // temporary path.
    std::string pattern = (fs::temp_directory_path() / "velkor-ft-XXXXXX").string();
    const fs::path folder = fs::path(::mkdtemp(pattern.data())) / "KeyValueStore";
    const std::vector<std::string> records = {R"({"index":2,"fileType":"folder"})", R"({"index":1})"};

    // Forks before the parent opens anything, since an LMDB environment must not be carried across
    // a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto environment = LmdbEnvironment::open(folder);
        FileTransferStoreManager manager([environment](const std::string& id) { return environment->store(id); },
                                         [] { return std::optional<std::string>("42"); });
        manager.saveRecords(records, std::nullopt, "dev", acceptAll());
        // Leaves without destructors or exit handlers, so the child neither returns into the test
        // runner nor flushes output buffers copied from the parent. The exit code tells the parent
        // whether the environment opened.
        std::_Exit(environment ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child guarantees that its save has finished before the parent opens the same
    // folder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto environment = LmdbEnvironment::open(folder);
    ASSERT_TRUE(environment);
    FileTransferStoreManager manager([environment](const std::string& id) { return environment->store(id); },
                                     [] { return std::optional<std::string>("42"); });
    IndexReader reader;
    manager.readRecords(std::nullopt, "dev", reader.reader());
    EXPECT_EQ(reader.read, records);
    // Removes the directory made by mkdtemp(), not just the KeyValueStore folder inside it.
    fs::remove_all(folder.parent_path());
}

} // namespace
