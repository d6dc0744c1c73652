// Feeds any bytes to what the analytics library reads from outside: a project configuration, a keychain item of
// its own, and the request dump of an upload body.
#include "Pindle/Base/KeychainHelper.h"
#include "Pindle/Base/PindleLog.h"
#include "Pindle/Base/ProjectConfig.h"
#include "Pindle/Core/NetworkManager.h"
#include "Platform/Bundle.h"
#include "Platform/Keychain.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeKeychain.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

const std::shared_ptr<TestMainLoop>& loop() {
    static const auto mainLoop = std::make_shared<TestMainLoop>();
    return mainLoop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto keychain = [] {
        auto fake = std::make_shared<FakeKeychain>();
        Keychain::setShared(fake);
        Bundle::setMain(std::make_shared<Bundle>(BundleInfo{"com.zentro.Velkor", "1", "1", "velkor", {}}));
        // The dump renders only for an installed logger; its lines arrive on the main queue and are dropped.
        Pindle::setModuleLogger([](const std::string&) {});
        installMainQueueDriver(loop());
        return fake;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto config = Pindle::ProjectConfig::fromJSON(text)) {
        if (config->session_continue_interval != config->session_continue_interval)
            std::abort();
    }

    keychain->save(Pindle::KeychainHelper::service(), "fuzz", text);
    if (auto value = Pindle::KeychainHelper::read("fuzz")) {
        Pindle::KeychainHelper::save(*value, "again");
        if (Pindle::KeychainHelper::read("again") != value)
            std::abort();
    }

    Pindle::NetworkManager::log(text);
    loop()->drain();
    return 0;
}
