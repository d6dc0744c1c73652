/*
 * Tests the preferences store that keeps typed values in a JSON file, along with the choice of the
 * program's standard store and the lookup of bundle resources. Changes are visible to reads at
 * once but reach the disk later: after a delay on the test loop's clock, on synchronize(), or when
 * the store is released. What was really saved is checked by opening a second store on the same
 * file. Failures are observed through captured diagnostic lines, and each test has its own scratch
 * folder.
 */
#include "Platform/Bundle.h"
#include "Platform/DiagnosticLog.h"
#include "Platform/Paths.h"
#include "Platform/linux/FilePreferences.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects diagnostic lines for the length of a test.
class CapturedDiagnostics final {
public:
    // The sink captures this object, so it must not be moved or copied while installed. The lock
    // is there because lines may be logged from a thread other than the test's.
    CapturedDiagnostics() {
        previous_ = setDiagnosticSink([this](DiagnosticLevel level, std::string_view message, const auto&) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(message)});
        });
    }
    // Puts the former sink back before the members go, so no later line is written into a
    // destroyed list.
    ~CapturedDiagnostics() { setDiagnosticSink(previous_); }

    bool contains(DiagnosticLevel level, std::string_view part) const {
        std::lock_guard lock(mutex_);
        for (const auto& [l, text] : lines_) {
            if (l == level && text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    DiagnosticSink previous_;
    mutable std::mutex mutex_;
    std::vector<std::pair<DiagnosticLevel, std::string>> lines_;
};

// Values chosen to break a careless round trip. The large integer is one beyond 2^53 in size,
// which a double cannot hold exactly; 5e-324 is the smallest positive double; JSON has no
// infinity. 1, 1.0 and "1" must stay three different kinds, and empty data, an empty array and an
// empty key must survive too.
PreferenceValue::Dictionary everyKind() {
    PreferenceValue::Dictionary nested{{"flag", false}, {"list", PreferenceValue::Array{1, "one", 1.0}}};
    return {
        {"data", PreferenceValue::Data{0x00, 0xff, 0x22}},
        {"bool", true},
        {"integer", std::int64_t{-9007199254740993}},
        {"one", 1},
        {"oneReal", 1.0},
        {"oneText", "1"},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"inexact", 0.1 + 0.2},
        {"tiny", 5e-324},
        {"text", "密码 \"quoted\"\n"},
        {"array", PreferenceValue::Array{PreferenceValue::Data{}, PreferenceValue::Array{}, nested}},
        {"dictionary", nested},
        {"", "empty key"},
    };
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

TEST(FilePreferences, EveryKindOfValueComesBackAsTheSameKindAfterARestart) {
    ScratchFolder folder;
    // The "config" folder does not exist yet, so the store has to create it when it writes.
    const fs::path file = folder.path() / "config" / "prefs.json";
    {
        FilePreferences preferences(file);
        for (const auto& [key, value] : everyKind())
            preferences.set(key, value);
        // Checked here, because a failure during the store's destruction would have no result to
        // look at.
        ASSERT_TRUE(preferences.synchronize());
    }
    FilePreferences reread(file);
    EXPECT_EQ(reread.dictionaryRepresentation(), everyKind());
    EXPECT_EQ(reread.integer("one"), 1);
    // Getters do not convert: an integer is not handed out as a real, a real not as an integer,
    // and neither as a boolean. Each returns an empty optional instead.
    EXPECT_FALSE(reread.real("one"));
    EXPECT_EQ(reread.real("oneReal"), 1.0);
    EXPECT_FALSE(reread.integer("oneReal"));
    EXPECT_FALSE(reread.integer("oneText"));
    EXPECT_FALSE(reread.boolean("one"));
    EXPECT_FALSE(reread.string("data"));
    EXPECT_EQ(reread.data("data"), (PreferenceValue::Data{0x00, 0xff, 0x22}));
    // The array holds data, an array and a dictionary, and a string array is given only when its
    // elements are texts.
    EXPECT_FALSE(reread.stringArray("array"));
}

TEST(FilePreferences, WritesAreGatheredOnTheDispatchClock) {
    ScratchFolder folder;
    const fs::path file = folder.path() / "prefs.json";
    FilePreferences preferences(file, 1.0);
    preferences.set("a", 1);
    // The delay is 1.0, so at 0.6 the write is still to come. Waiting for pending writes before
    // looking rules out one that is merely still under way.
    testLoop().advance(0.6);
    preferences.waitForPendingWrites();
    EXPECT_FALSE(fileExists(file)) << "nothing is written before the delay";
    EXPECT_EQ(preferences.integer("a"), 1) << "but reads see the change at once";

    // These changes at 0.6 join the write already due and do not restart the delay: 0.4 more
    // reaches 1.0, and the file holds "b" alone, since "a" was removed before anything was
    // written.
    preferences.set("b", 2);
    preferences.remove("a");
    testLoop().advance(0.4);
    preferences.waitForPendingWrites();
    ASSERT_TRUE(fileExists(file));
    EXPECT_EQ(FilePreferences(file).dictionaryRepresentation(), (PreferenceValue::Dictionary{{"b", 2}}));

    // A change after a write starts a new full delay: nothing after 0.5, written after 1.0.
    preferences.set("c", 3);
    testLoop().advance(0.5);
    preferences.waitForPendingWrites();
    EXPECT_FALSE(FilePreferences(file).value("c"));
    testLoop().advance(0.5);
    preferences.waitForPendingWrites();
    EXPECT_EQ(FilePreferences(file).integer("c"), 3);
}

TEST(FilePreferences, ReleasingTheStoreWritesWhatIsPending) {
    ScratchFolder folder;
    const fs::path file = folder.path() / "prefs.json";
    {
        FilePreferences preferences(file);
        // No clock is advanced and synchronize() is not called, so only the end of the scope can
        // have written this.
        preferences.set("token", "abc");
    }
    EXPECT_EQ(FilePreferences(file).string("token"), "abc");
}

TEST(FilePreferences, FileIsTheUsersOnlyAndNoTemporaryFileIsLeft) {
    ScratchFolder folder;
    const fs::path file = folder.path() / "prefs.json";
    FilePreferences preferences(file);
    preferences.set("token", "secret");
    ASSERT_TRUE(preferences.synchronize());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 means read and write for the owner and nothing for
    // group or others, as the file may hold tokens.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++entries;
    // Only the preferences file itself may be in the folder.
    EXPECT_EQ(entries, 1);
}

TEST(FilePreferences, FailedWriteIsLoggedKeptInMemoryAndWrittenLater) {
    ScratchFolder folder;
    const fs::path blocker = folder.path() / "config";
    // A regular file takes the place of the folder, so the path cannot be entered and the write
    // fails with ENOTDIR. Unlike removed permissions, this also fails when the tests run as root.
    std::ofstream(blocker) << "a file where the folder should be";
    const fs::path file = blocker / "prefs.json";
    CapturedDiagnostics diagnostics;

    std::vector<fs::path> told;
    // The callback receives the folder that could not be written and the errno value of the cause.
    FilePreferences preferences(file, FilePreferences::kWriteDelay, [&](const fs::path& folder, int cause) {
        told.push_back(folder);
        EXPECT_EQ(cause, ENOTDIR) << "the failure is told with its cause";
    });
    preferences.set("kept", true);
    EXPECT_FALSE(preferences.synchronize());
    EXPECT_TRUE(diagnostics.contains(DiagnosticLevel::error, "preferences not saved"));
    EXPECT_EQ(preferences.boolean("kept"), true);
    EXPECT_EQ(told, std::vector<fs::path>{blocker}) << "the failure is reported with the folder";

    // With the obstacle gone the same store can create the folder, and the pending change is
    // written without being set again.
    fs::remove(blocker);
    EXPECT_TRUE(preferences.synchronize()) << "the change is still pending after the failure";
    EXPECT_EQ(FilePreferences(file).boolean("kept"), true);
    // Still one: the write that succeeded must not call the failure callback.
    EXPECT_EQ(told.size(), 1u);
}

TEST(FilePreferences, UnreadableFileIsSetAsideNotOverwritten) {
    ScratchFolder folder;
    const fs::path file = folder.path() / "prefs.json";
    // The text breaks off in the middle of an object, as a damaged file would.
    std::ofstream(file) << R"({"a":{"integer":1}, truncated)";
    CapturedDiagnostics diagnostics;

    FilePreferences preferences(file);
    EXPECT_TRUE(preferences.dictionaryRepresentation().empty());
    EXPECT_TRUE(diagnostics.contains(DiagnosticLevel::error, "unreadable"));
    // The broken content is kept under another name, so the next write cannot destroy what the
    // user might still recover.
    EXPECT_TRUE(fileExists(folder.path() / "prefs.json.corrupt"));
}

TEST(FilePreferences, AValueOfUnknownShapeIsDroppedAndTheRestKept) {
    ScratchFolder folder;
    const fs::path file = folder.path() / "prefs.json";
    // Each stored value is an object whose single key names its kind. "bad" claims an integer but
    // holds 1.5, and "odd" is a bare list with no kind at all. Only "good" is expected to remain,
    // showing that one bad entry does not cost the whole file.
    std::ofstream(file) << R"({"good":{"text":"x"},"bad":{"integer":1.5},"odd":[1],"data":{"data":"AP8"}})";
    CapturedDiagnostics diagnostics;

    FilePreferences preferences(file);
    EXPECT_EQ(preferences.dictionaryRepresentation(), (PreferenceValue::Dictionary{{"good", "x"}}));
    EXPECT_TRUE(diagnostics.contains(DiagnosticLevel::warning, "\"bad\""));
}

TEST(Preferences, StandardStoreIsTheFileOfTheBundleIdentifierInTheConfigFolder) {
    ScratchFolder folder;
    // The root folder, main bundle, standard store and factory are state of the whole process, so
    // the end of the test puts them back or clears them for the tests that follow.
    Paths::setRootForTesting(folder.path());
    const auto bundle = Bundle::main();
    Bundle::setMain(std::make_shared<Bundle>(BundleInfo{"com.example.test", "1.0", "7", "velkor", std::nullopt}));
    // Drops any store made earlier; the next call of standard() then builds one through the
    // factory.
    Preferences::setStandard(nullptr);
    Preferences::setStandardFactory(FilePreferences::standardStore);

    Preferences::standard()->set("key", "value");
    // Releasing the standard store is what writes the pending value, so it must come before the
    // file is read.
    Preferences::setStandard(nullptr);
    EXPECT_EQ(FilePreferences(Paths::config() / "com.example.test.json").string("key"), "value");

    // A program that named no store is told so and keeps nothing on disk.
    Preferences::setStandardFactory(nullptr);
    {
        CapturedDiagnostics diagnostics;
        Preferences::standard()->set("other", "value");
        EXPECT_TRUE(diagnostics.contains(DiagnosticLevel::error, "no preferences store installed"));
    }
    Preferences::setStandard(nullptr);
    // Reads the same file as before, to show that the value set without a factory did not reach
    // it.
    EXPECT_FALSE(FilePreferences(Paths::config() / "com.example.test.json").string("other"));

    Bundle::setMain(bundle);
    Paths::setRootForTesting({});
}

TEST(Bundle, FindsResourcesByNameAndType) {
    ScratchFolder folder;
    fs::create_directories(folder.path() / "en.lproj");
    std::ofstream(folder.path() / "streamer-config.json") << "{}";
    Bundle bundle(BundleInfo{"id", std::nullopt, std::nullopt, "velkor", folder.path()});
    // A folder counts as a resource just as a file does; name and type are joined with a dot.
    EXPECT_EQ(bundle.pathForResource("en", "lproj"), folder.path() / "en.lproj");
    EXPECT_EQ(bundle.pathForResource("streamer-config", "json"), folder.path() / "streamer-config.json");
    EXPECT_FALSE(bundle.pathForResource("fr", "lproj"));
    // A bundle without a resource folder finds nothing, even a name that exists elsewhere.
    EXPECT_FALSE(Bundle(BundleInfo{"id", {}, {}, "velkor", std::nullopt}).pathForResource("en", "lproj"));
}
