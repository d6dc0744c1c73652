#include "DevService/DevService.h"
#include "DevService/DevServiceAccount.h"
#include "DevService/DevServiceMainLoop.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/DevServiceStand.h"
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
                 "usage: DevService [--port N] [--state FILE] [--simulate-devices] [--screens N] [--desktops N]\n"
                 "                  [--copy-files N | --copy-folder FOLDER] [--offer-update FOLDER]\n"
                 "  --simulate-devices     the demo account's connected desktops answer control sessions\n"
                 "%s"
                 "  --offer-update FOLDER  offers, to the first update check, a newer release (99.0.0) whose\n"
                 "                         package holds the installation in FOLDER (cmake --install's layout:\n"
                 "                         bin/Velkor, bin/VelkorUpdater, lib/, share/velkor/). Run the program\n"
                 "                         installed there to see the update prompt, the updater's window, the\n"
                 "                         download and the installation as a user meets them.\n",
                 DevServiceStand::help());
}

// The account's connected desktops as simulated devices in their rooms, so that a control session has a peer.
std::vector<std::shared_ptr<SimDevice>> simulateDesktops(DevService& service, const DevServiceStandOptions& stand) {
    const std::string broker = DevServiceSignaling::deviceAddress();
    if (broker.empty())
        return {};
    auto devices = DevServiceStand::start(service.hook(), broker, stand, [](SimDeviceOptions& options) {
        options.inputLog = [id = options.deviceId](const std::string& kind) {
            std::printf("%s received %s\n", id.c_str(), kind.c_str());
            std::fflush(stdout);
        };
        options.copyLog = [id = options.deviceId](const std::string& what) {
            std::printf("%s copied %s toward the controller\n", id.c_str(), what.c_str());
            std::fflush(stdout);
        };
    });
    const DevServiceAccount account = service.hook().account();
    for (const auto& device : devices) {
        std::string alias;
        for (const auto& record : account.devices)
            alias = record.deviceId == device->deviceId() ? record.alias : alias;
        std::printf("Simulated device %s (%s), %d screen(s), drive C: at %s\n", device->deviceId().c_str(),
                    alias.c_str(), stand.screens, device->fileSystem().driveFolder().c_str());
    }
    return devices;
}

} // namespace

int main(int argc, char** argv) {
    DevService::Options options;
    bool simulate = false;
    std::string offeredInstallation;
    DevServiceStandOptions stand;
    std::vector<std::string> arguments;
    std::string error;
    if (!DevServiceStand::parse(std::vector<std::string>(argv + 1, argv + argc), stand, arguments, error)) {
        std::fprintf(stderr, "DevService: %s\n", error.c_str());
        usage();
        return 2;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(arguments[++i].c_str(), &end, 10);
            if (!end || *end || port < 0 || port > 65535) {
                usage();
                return 2;
            }
            options.port = int(port);
        } else if (argument == "--state" && hasValue) {
            options.stateFile = arguments[++i];
        } else if (argument == "--simulate-devices") {
            simulate = true;
        } else if (argument == "--offer-update" && hasValue) {
            offeredInstallation = arguments[++i];
        } else if (argument == "--help" || argument == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // The simulated devices schedule their pushes (download blocks, system state) on the main queue.
    const auto mainLoop = std::make_shared<DevServiceMainLoop>();
    installMainQueueDriver(mainLoop);

    DevService service(std::move(options));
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
    const auto devices = simulate ? simulateDesktops(service, stand) : std::vector<std::shared_ptr<SimDevice>>{};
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
