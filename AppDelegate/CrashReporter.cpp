#include "AppDelegate/CrashReporter.h"

#include "Common/Common/AppInfo.h"
#include "Common/Log/Log.h"
#include "Platform/PrivateFile.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kMaxFrames = 64;

// What a handler reads: made before any fault, never freed (a handler may run while the process ends).
struct Prepared {
    std::string folder;
    std::string header;
};
std::atomic<const Prepared*> gPrepared{nullptr};
static_assert(std::atomic<const Prepared*>::is_always_lock_free);

struct sigaction gPrevious[NSIG];
bool gInstalled = false;
std::mutex gInstallMutex;

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "signal";
    }
}

// Decimal digits of a number into the buffer; the end of what was written.
char* writeNumber(char* out, unsigned long long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (count)
        *out++ = digits[--count];
    return out;
}

void writeAll(int fd, const char* text, size_t size) {
    while (size) {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= size_t(written);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

void passOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = gPrevious[signal];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previous.sa_handler == SIG_IGN) {
        return;
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: a fault runs again on return and ends the process with its usual status.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void onFault(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    CrashReporter::writeReport(signal);
    passOn(signal, info, context);
    errno = savedErrno;
}

std::string prepareHeader(const CrashReporterOptions& options, const CrashScope& scope) {
    std::ostringstream header;
    header << "program: " << AppInfo::bundleIdentifier() << ' ' << AppInfo::versionName() << " ("
           << AppInfo::versionCode() << ")\n";
    header << "environment: " << options.environment << '\n';
    for (const auto& [key, value] : scope.tags)
        header << "tag " << key << ": " << value << '\n';
    if (scope.userID)
        header << "user: " << *scope.userID << '\n';
    for (const auto& attachment : scope.attachments)
        header << "attachment: " << attachment.string() << '\n';
    return header.str();
}

} // namespace

CrashReporter::CrashReporter(fs::path folder) : folder_(std::move(folder)) {}

CrashReporter::~CrashReporter() = default;

bool CrashReporter::writeReport(int signal) noexcept {
    const Prepared* prepared = gPrepared.load();
    if (!prepared)
        return false;

    char name[4096];
    char* end = name;
    const size_t folderLength = std::min(prepared->folder.size(), sizeof name - 128);
    std::memcpy(end, prepared->folder.data(), folderLength);
    end += folderLength;
    std::memcpy(end, "/crash-", 7);
    end += 7;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    end = writeNumber(end, static_cast<unsigned long long>(now.tv_sec));
    *end++ = '-';
    end = writeNumber(end, static_cast<unsigned long long>(::getpid()));
    *end++ = '-';
    end = writeNumber(end, static_cast<unsigned long long>(signal));
    std::memcpy(end, ".txt", 5);

    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    char line[64];
    writeText(fd, "crash report\nsignal: ");
    char* lineEnd = writeNumber(line, static_cast<unsigned long long>(signal));
    writeAll(fd, line, size_t(lineEnd - line));
    writeText(fd, " (");
    writeText(fd, signalName(signal));
    writeText(fd, ")\ntime: ");
    lineEnd = writeNumber(line, static_cast<unsigned long long>(now.tv_sec));
    writeAll(fd, line, size_t(lineEnd - line));
    writeText(fd, "\n");
    writeAll(fd, prepared->header.data(), prepared->header.size());
    writeText(fd, "backtrace:\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    return true;
}

size_t CrashReporter::logPendingReports() {
    std::error_code error;
    std::vector<fs::path> reports;
    for (fs::directory_iterator walk(folder_, error), last; !error && walk != last; walk.increment(error)) {
        const std::string file = walk->path().filename().string();
        if (file.rfind(kReportPrefix, 0) == 0 && file.size() > std::strlen(kReportSuffix) &&
            file.compare(file.size() - std::strlen(kReportSuffix), std::string::npos, kReportSuffix) == 0 &&
            walk->is_regular_file(error))
            reports.push_back(walk->path());
    }
    std::sort(reports.begin(), reports.end());
    for (const auto& report : reports) {
        std::ifstream in(report, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Log::error("Crash report of an earlier run (" + report.filename().string() + "):\n" + text.str());
        fs::remove(report, error);
    }
    return reports.size();
}

void CrashReporter::start(const CrashReporterOptions& options, const CrashScope& scope) {
    (void)PrivateFile::createFolder(folder_);
    ::chmod(folder_.c_str(), 0700);
    logPendingReports();

    // Loads the unwinder now: the first backtrace may allocate, which a fault handler must not.
    void* warmUp[2];
    (void)::backtrace(warmUp, 2);

    // Replaced descriptions are kept: a handler may still be reading one.
    gPrepared.store(new Prepared{folder_.string(), prepareHeader(options, scope)});

    std::lock_guard lock(gInstallMutex);
    if (gInstalled)
        return;
    gInstalled = true;
    for (int signal : kFaultSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &gPrevious[signal]);
    }
}
