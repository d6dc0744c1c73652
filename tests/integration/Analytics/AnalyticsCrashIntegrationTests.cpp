#include "BuildSettings.h"
#include "DevService/AnalyticsEndpoints.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Core/EventManager.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/APITestSupport.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The events a run left at SIGUSR1 reach DevService at the next start. The first run is a process of its own: its
// crash hooks are process-wide, and this test process never installs them.

namespace {

std::vector<std::filesystem::path> cacheFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Pindle::EventManager::cacheDirectoryURL(), error))
        files.push_back(entry.path());
    return files;
}

} // namespace

class AnalyticsCrashIntegration : public APIIntegrationTest {};

TEST_F(AnalyticsCrashIntegration, EventsLeftAtSIGUSR1ReachTheServiceAtTheNextStart) {
    // The crashing run is this test run anew in a process of its own, up to the crash: a child forked from this
    // threaded process would find no worker behind the queues it shares with it. It stores into this run's folder.
    constexpr char kRoot[] = "VELKOR_ANALYTICS_CRASH_ROOT";
    if (!std::getenv(kRoot))
        ::setenv(kRoot, scratch.path().c_str(), 1);
    Paths::setRootForTesting(std::filesystem::path(std::getenv(kRoot)));
    Keychain::setShared(std::make_shared<FakeKeychain>());

    const auto crashingRun = [] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        Pindle::PindleEvent::create("app_open")->push();
        Pindle::PindleEvent::create("client_connect_attempt")->push();
        for (int i = 0; i < 3; ++i)
            Pindle::NetworkManager::requestQueue().sync([] {});
        ::raise(SIGUSR1);
        ::_exit(3);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        crashingRun(), [](int status) { return WIFSIGNALED(status); }, "");
    ::unsetenv(kRoot);
    ASSERT_EQ(cacheFiles().size(), 1u);

    // This process starts the library as the next run would, without hooks of its own.
    Pindle::Pindle::turnOffExceptionHandler();
    auto& hook = sharedDevService().hook();
    hook.addFault({DevServiceFault::Kind::serverError, std::string(DevServiceAnalytics::kUploadPath), 0, 200, {}, 1});
    std::vector<std::string> log;
    // Starts the library anew and waits until the cached file's upload has been answered.
    auto startAndWait = [&](const char* outcome) {
        Pindle::Pindle::resetForTesting();
        log.clear();
        Pindle::Pindle::appConfig()->setCustomLogger([&](const std::string& line) { log.push_back(line); });
        Pindle::Pindle::debugUpdate(BuildSettings::kAnalyticsAppKey, sharedDevService().address());
        EXPECT_TRUE(testLoop().runUntil([] { return Pindle::Pindle::projectConfig() != nullptr; }));
        (void)Pindle::Pindle::sessionID();
        EXPECT_TRUE(testLoop().runUntil([&] {
            for (const auto& line : log)
                if (line.find(outcome) != std::string::npos)
                    return true;
            return false;
        }));
        Pindle::NetworkManager::requestQueue().sync([] {});
    };

    startAndWait("[POST] Failure: Code 500");
    EXPECT_EQ(cacheFiles().size(), 1u) << "kept after a failed upload";
    startAndWait("[POST] Success: Code 200");
    EXPECT_TRUE(cacheFiles().empty()) << "deleted after a delivered upload";

    auto delivered = JsonValue::parse(DevServiceAnalytics::received(hook, DevServiceAnalytics::kUploadPath).back());
    ASSERT_TRUE(delivered.ok() && delivered->array());
    ASSERT_EQ(delivered->array()->size(), 2u);
    EXPECT_EQ(*delivered->array()->at(1).member("event"), JsonValue("client_connect_attempt"));

    Pindle::Pindle::resetForTesting();
    Keychain::setShared(nullptr);
    Paths::setRootForTesting({});
}
