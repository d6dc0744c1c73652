#pragma once

#include "MorvithSDK/Morvith.h"
#include "MorvithSDK/NetworkManager.h"
#include "tests/MorvithSDK/MorvithTestSupport.h"

#include <memory>

// The shared event library, set up once for the test binary over a recording transport.
inline std::shared_ptr<MorvithTest::FakeTransport> sharedReporterTransport() {
    static const auto transport = [] {
        auto fake = std::make_shared<MorvithTest::FakeTransport>();
        auto config = std::make_shared<Morvith::MorvithConfig>();
        config->setVantorURL("https://127.0.0.1:8443");
        config->setPath("/api/v1/event/report/batch");
        config->logLevel = Morvith::DebugLevel::warning;
        Morvith::Morvith::shared().setup(
            config,
            Morvith::Morvith::Environment{fake, std::filesystem::temp_directory_path() / "unused.plist", false});
        return fake;
    }();
    return transport;
}
