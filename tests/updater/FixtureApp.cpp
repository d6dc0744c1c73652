// A stand-in for the installed program: on start it writes "fixture <version> <pid>" into the FIFO that
// VELKOR_FIXTURE_FIFO names (when a test listens there), then waits until it is asked to end. An installation holding
// share/velkor/stubborn makes it ignore that request.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

int main() {
    std::error_code error;
    const auto root = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
    std::string version;
    std::getline(std::ifstream(root / "share/velkor/version"), version);
    const bool stubborn = std::filesystem::exists(root / "share/velkor/stubborn", error);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    const std::string line = "fixture " + version + " " + std::to_string(::getpid()) + "\n";
    if (const char* fifo = std::getenv("VELKOR_FIXTURE_FIFO")) {
        const int fd = ::open(fifo, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            // One short write to a FIFO is atomic: announcements of several programs never mix.
            if (::write(fd, line.data(), line.size()) < 0)
                return 1;
            ::close(fd);
        }
    }
    if (stubborn) {
        for (;;)
            ::pause();
    }
    int signal = 0;
    sigwait(&set, &signal);
    return 0;
}
