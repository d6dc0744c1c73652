#include "DevService/DevService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t gStop = 0;

void usage() {
    std::fprintf(stderr, "usage: DevService [--port N] [--state FILE]\n");
}

} // namespace

int main(int argc, char** argv) {
    DevService::Options options;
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
        } else {
            usage();
            return 2;
        }
    }

    DevService service(std::move(options));
    std::string error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "DevService: %s\n", error.c_str());
        return 1;
    }
    std::printf("DevService listening on %s\n", service.address().c_str());
    std::printf("CA file: %s\n", service.caFile().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { gStop = 1; });
    std::signal(SIGTERM, [](int) { gStop = 1; });
    sigset_t none;
    sigemptyset(&none);
    while (!gStop)
        sigsuspend(&none);
    service.stop();
    return 0;
}
