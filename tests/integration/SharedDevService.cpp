#include "tests/integration/SharedDevService.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<DevService> gService;

class DevServiceEnvironment final : public testing::Environment {
public:
    void SetUp() override { sharedDevService(); }
    void TearDown() override {
        if (gService)
            gService->stop();
    }
};

[[maybe_unused]] const auto* gRegistered = testing::AddGlobalTestEnvironment(new DevServiceEnvironment);

} // namespace

DevService& sharedDevService() {
    if (!gService) {
        DevService::Options options;
        // Short, so stopping at the end does not wait long on the client's idle connection.
        options.keepAliveSeconds = 1;
        gService = std::make_unique<DevService>(options);
        std::string error;
        if (!gService->start(&error)) {
            ADD_FAILURE() << "DevService did not start: " << error;
            std::abort();
        }
        setenv("VELKOR_SERVICE_URL", gService->address().c_str(), 1);
        setenv("VELKOR_CA_FILE", gService->caFile().c_str(), 1);
    }
    return *gService;
}

void resetDevService() {
    auto& hook = sharedDevService().hook();
    hook.clearFaults();
    hook.clearRequests();
    // Rooms logged in by earlier tests (the program keeps its rooms across sessions) still name who asked for them.
    hook.updateAccount([](DevServiceAccount& account) {
        auto holders = std::move(account.roomHolders);
        account = DevServiceAccount::demo();
        account.roomHolders = std::move(holders);
    });
}
