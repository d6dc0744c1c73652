#include "MorvithSDK/Morvith.h"
#include "MorvithSDK/StoredLogsFile.h"
#include "Pindle/Core/EventManager.h"
#include "Pindle/Core/PindleEvent.h"
#include "tests/Pindle/PindleTestSupport.h"

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Each case runs the library in child processes: the crash hooks are process-wide, and this test process never
// installs them itself.

using namespace Pindle;
using PindleTest::eventsOf;
using PindleTest::text;

namespace {

int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// What a start of the program sets up around the library.
void startProgram(const std::filesystem::path& root, std::shared_ptr<PindleTest::FakeTransport> transport) {
    Paths::setRootForTesting(root);
    Preferences::setStandard(std::make_shared<FakePreferences>());
    Keychain::setShared(std::make_shared<FakeKeychain>());
    Bundle::setMain(std::make_shared<Bundle>(BundleInfo{"com.zentro.Velkor", "1.2.0", "45", "velkor", {}}));
    NetworkManagerBase::setTransport(std::move(transport));
}

std::vector<std::filesystem::path> cacheFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    const auto folder = root / "data" / "Velkor" / "com.zentro.Velkor" / "PindleLogs";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(entry.path());
    return files;
}

} // namespace

TEST(PindleCrash, PendingEventsAreWrittenOnSIGUSR1AndLeaveOnlyAfterADeliveredUpload) {
    ScratchFolder folder;
    auto status = inChild([&] {
        auto transport = std::make_shared<PindleTest::FakeTransport>();
        startProgram(folder.path(), transport);
        ::Pindle::Pindle::setup("app-key", false, 4, false);
        PindleEvent::create("app_open")->push();
        PindleEvent::create("login_show", AnyValue::Map{{"type_num", 1}})->push();
        PindleTest::settle();
        ::raise(SIGUSR1);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGUSR1);

    // Paths under the test root: data/ holds Application Support.
    auto files = cacheFiles(folder.path());
    ASSERT_EQ(files.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto stored = JsonValue::parse(ScratchFolder::read(files[0]));
    ASSERT_TRUE(stored.ok() && stored->array());
    ASSERT_EQ(stored->array()->size(), 2u);
    EXPECT_EQ(text(stored->array()->at(0), "event"), "app_open");
    EXPECT_EQ(stored->array()->at(0).member("secret"), nullptr);

    // The next start cannot deliver: the file stays.
    status = inChild([&] {
        auto transport = std::make_shared<PindleTest::FakeTransport>();
        transport->fail();
        startProgram(folder.path(), transport);
        ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
        (void)::Pindle::Pindle::sessionID();
        PindleTest::settle();
        return transport->count() == 1 ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(cacheFiles(folder.path()), files);

    // The one after delivers it, with the project's secret put back, and deletes it.
    const auto sentFile = folder / "sent.json";
    status = inChild([&] {
        auto transport = std::make_shared<PindleTest::FakeTransport>();
        startProgram(folder.path(), transport);
        ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
        (void)::Pindle::Pindle::sessionID();
        PindleTest::settle();
        if (transport->count() != 1)
            return 1;
        std::ofstream(sentFile) << PindleTest::gunzip(transport->requests()[0].body.value_or(""));
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(cacheFiles(folder.path()).empty());
    auto sent = JsonValue::parse(ScratchFolder::read(sentFile));
    ASSERT_TRUE(sent.ok() && sent->array() && sent->array()->size() == 2u);
    EXPECT_EQ(text(sent->array()->at(1), "event"), "login_show");
    EXPECT_EQ(text(sent->array()->at(1), "secret"), "project-secret");
}

TEST(PindleCrash, AnOrderlyQuitWritesOnceEvenWhenASignalFollows) {
    ScratchFolder folder;
    auto status = inChild([&] {
        startProgram(folder.path(), std::make_shared<PindleTest::FakeTransport>());
        PindleEvent::create("app_open")->push();
        ::Pindle::Pindle::persistCurrentEvents();
        ::raise(SIGUSR1);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(cacheFiles(folder.path()).size(), 1u);
}

TEST(PindleCrash, BothLibrariesKeepTheirEventsWhenTheSignalArrives) {
    ScratchFolder folder;
    const auto storedLogs = folder / "StoredLogs.plist";
    auto status = inChild([&] {
        startProgram(folder.path(), std::make_shared<PindleTest::FakeTransport>());
        auto config = std::make_shared<Morvith::MorvithConfig>();
        config->setVantorURL("https://127.0.0.1:1");
        Morvith::Morvith::shared().setup(config, Morvith::Morvith::Environment{nullptr, storedLogs, true});
        Morvith::push(Morvith::Event("client_heart_beat", Morvith::Event::CompatibleParams{},
                                     Morvith::EventError{0, "ok", std::nullopt}));
        // The analytics library installs its hooks after the event library, as at launch.
        PindleEvent::create("app_open")->push();
        PindleTest::settle();
        ::raise(SIGUSR1);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGUSR1);
    EXPECT_EQ(cacheFiles(folder.path()).size(), 1u);
    auto batches = Morvith::StoredLogsFile::decode(ScratchFolder::read(storedLogs));
    ASSERT_TRUE(batches);
    ASSERT_EQ(batches->size(), 1u);
    EXPECT_NE(batches->front().find("client_heart_beat"), std::string::npos);
}
