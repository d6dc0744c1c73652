#include "DevService/DevService.h"
#include "DevService/DevServiceAccount.h"
#include "DevService/DevServiceMainLoop.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t gStop = 0;

void usage() {
    std::fprintf(stderr,
                 "usage: DevService [--port N] [--state FILE] [--simulate-devices] [--offer-update FOLDER]\n"
                 "  --offer-update FOLDER  offers, to the first update check, a newer release (99.0.0) whose\n"
                 "                         package holds the installation in FOLDER (cmake --install's layout:\n"
                 "                         bin/Velkor, bin/VelkorUpdater, lib/, share/velkor/). Run the program\n"
                 "                         installed there to see the update prompt, the updater's window, the\n"
                 "                         download and the installation as a user meets them.\n");
}

// The demo account's connected desktops as simulated devices in their rooms, so that a control session has a peer.
std::vector<std::shared_ptr<SimDevice>> simulateDesktops() {
    std::vector<std::shared_ptr<SimDevice>> devices;
    const std::string broker = DevServiceSignaling::address("");
    if (broker.empty())
        return devices;
    for (const auto& record : DevServiceAccount::demo().devices) {
        if (record.platform != 1 || record.status != "CONNECTED")
            continue;
        SimDeviceOptions options;
        options.deviceId = record.deviceId;
        options.screens = {SimScreen{1, 1920, 1080, "Display 1"}};
        options.inputLog = [id = record.deviceId](const std::string& kind) {
            std::printf("%s received %s\n", id.c_str(), kind.c_str());
            std::fflush(stdout);
        };
        options.copyLog = [id = record.deviceId](const std::string& what) {
            std::printf("%s copied %s toward the controller\n", id.c_str(), what.c_str());
            std::fflush(stdout);
        };
        auto device = SimDevice::create(std::move(options));
        if (device->join(DevServiceSignaling::deviceToken(record.deviceId), {broker})) {
            std::printf("Simulated device %s (%s), drive C: at %s\n", record.deviceId.c_str(), record.alias.c_str(),
                        device->fileSystem().driveFolder().c_str());
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

} // namespace

int main(int argc, char** argv) {
    DevService::Options options;
    bool simulate = false;
    std::string offeredInstallation;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (!end || *end || port < 0 || port > 65535) {
                usage();
                return 2;
            }
            options.port = int(port);
        } else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc) {
            options.stateFile = argv[++i];
        } else if (std::strcmp(argv[i], "--simulate-devices") == 0) {
            simulate = true;
        } else if (std::strcmp(argv[i], "--offer-update") == 0 && i + 1 < argc) {
            offeredInstallation = argv[++i];
        } else {
            usage();
            return 2;
        }
    }

    // The simulated devices schedule their pushes (download blocks, system state) on the main queue.
    const auto mainLoop = std::make_shared<DevServiceMainLoop>();
    installMainQueueDriver(mainLoop);

    DevService service(std::move(options));
    std::string error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "DevService: %s\n", error.c_str());
        return 1;
    }
    std::printf("DevService listening on %s\n", service.address().c_str());
    std::printf("CA file: %s\n", service.caFile().c_str());
    if (!offeredInstallation.empty()) {
        const auto release = service.offerUpdateFrom(offeredInstallation, &error);
        if (!release) {
            std::fprintf(stderr, "DevService: %s\n", error.c_str());
            service.stop();
            return 1;
        }
        std::printf("Offering release %s from %s\n", release->versionName.c_str(), offeredInstallation.c_str());
    }
    const auto devices = simulate ? simulateDesktops() : std::vector<std::shared_ptr<SimDevice>>{};
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { gStop = 1; });
    std::signal(SIGTERM, [](int) { gStop = 1; });
    mainLoop->run([] { return gStop != 0; });
    for (const auto& device : devices)
        device->leave();
    service.stop();
    mainLoop->runReady();
    installMainQueueDriver(nullptr);
    return 0;
}
