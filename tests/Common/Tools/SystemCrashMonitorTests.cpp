#include "Common/Tools/SystemCrashDelegate.h"
#include "Common/Tools/SystemCrashMonitor.h"
#include "tests/Common/Log/LogTestFixture.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// Reports each clean-up on standard error, the one channel a dying child shares with the test.
class Recorder final : public SystemCrashDelegate {
public:
    explicit Recorder(const char* name) : name_(name) {}
    void whenCrashDidCatched() override {
        const std::string text = "closed " + name_ + " " + std::to_string(++calls_) + "\n";
        (void)!::write(STDERR_FILENO, text.data(), text.size());
    }

private:
    std::string name_;
    int calls_ = 0;
};

void say(const char* text) {
    (void)!::write(STDERR_FILENO, text, std::strlen(text));
}

void installPlain(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void installWithInfo(int signal, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Waits for the signal that ends the process; only the child of a death test gets here.
[[noreturn]] void awaitEnd() {
    for (;;)
        ::pause();
}

class SystemCrashMonitorDeathTest : public testing::Test {
protected:
    // Re-runs the test binary for the child, so the monitor's thread starts in a clean process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SystemCrashMonitorDeathTest, SIGUSR1RunsEveryDelegateInOrderThenEndsTheProcess) {
    EXPECT_EXIT(
        {
            SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
            SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("second"));
            ::raise(SIGUSR1);
            awaitEnd();
        },
        testing::KilledBySignal(SIGUSR1), "^closed first 1\nclosed second 1\n$");
}

// The program's quit handler for SIGTERM and SIGINT (an orderly quit that runs the clean-ups itself) stays.
TEST_F(SystemCrashMonitorDeathTest, QuitSignalsKeepTheProgramsOwnHandler) {
    for (int signal : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                installPlain(signal, [](int) {
                    say("quit\n");
                    ::_exit(0);
                });
                SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
                SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("second"));
                ::raise(signal);
                awaitEnd();
            },
            testing::ExitedWithCode(0), "^quit\n$")
            << strsignal(signal);
    }
}

TEST_F(SystemCrashMonitorDeathTest, ARemovedDelegateIsNotCalledButTheSignalStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            auto first = std::make_shared<Recorder>("first");
            SystemCrashMonitor::addDelegate(first);
            SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("second"));
            SystemCrashMonitor::removeDelegate(first.get());
            ::raise(SIGSEGV);
            awaitEnd();
        },
        testing::KilledBySignal(SIGSEGV), "^closed second 1\n$");
}

// A crash reporter (or an analytics library) that handled the signal before the monitor still gets it, after the
// clean-ups, and the process ends by the signal.
TEST_F(SystemCrashMonitorDeathTest, AnEarlierHandlerRunsAfterTheCleanUps) {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGUSR1}) {
        EXPECT_EXIT(
            {
                installWithInfo(signal, [](int number, siginfo_t*, void*) {
                    say("reported\n");
                    struct sigaction fallback {};
                    fallback.sa_handler = SIG_DFL;
                    sigemptyset(&fallback.sa_mask);
                    ::sigaction(number, &fallback, nullptr);
                    ::raise(number);
                });
                SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
                ::raise(signal);
                awaitEnd();
            },
            testing::KilledBySignal(signal), "^closed first 1\nreported\n$")
            << strsignal(signal);
    }
}

TEST_F(SystemCrashMonitorDeathTest, AFaultCleansUpThenTakesTheDefaultAction) {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) {
        EXPECT_EXIT(
            {
                SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
                ::raise(signal);
                awaitEnd();
            },
            testing::KilledBySignal(signal), "^closed first 1\n$")
            << strsignal(signal);
    }
}

TEST_F(SystemCrashMonitorDeathTest, AnUncaughtExceptionCleansUpOnceAndAborts) {
    EXPECT_EXIT(
        {
            SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
            std::thread([] { throw std::runtime_error("boom"); }).join();
            awaitEnd();
        },
        testing::KilledBySignal(SIGABRT), AllOf(HasSubstr("closed first 1\n"), Not(HasSubstr("closed first 2"))));
}

TEST_F(SystemCrashMonitorDeathTest, ABrokenPipeNeitherEndsTheProcessNorCleansUp) {
    EXPECT_EXIT(
        {
            SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
            ::raise(SIGPIPE);
            ::_exit(0);
        },
        testing::ExitedWithCode(0), Not(HasSubstr("closed")));
}

TEST_F(SystemCrashMonitorDeathTest, ANormalQuitCleansUpOnceEvenIfASignalFollows) {
    EXPECT_EXIT(
        {
            SystemCrashMonitor::addDelegate(std::make_shared<Recorder>("first"));
            SystemCrashMonitor::runCleanUps();
            SystemCrashMonitor::runCleanUps();
            ::raise(SIGUSR1);
            awaitEnd();
        },
        testing::KilledBySignal(SIGUSR1), "^closed first 1\n$");
}

using SystemCrashMonitorTest = LogTestFixture;

TEST_F(SystemCrashMonitorTest, RegisteringTwiceKeepsOneEntryAndStartsMonitoringBothTimes) {
    auto delegate = std::make_shared<Recorder>("first");

    SystemCrashMonitor::addDelegate(delegate);
    SystemCrashMonitor::addDelegate(delegate);
    Log::flush();

    EXPECT_THAT(SystemCrashMonitor::delegates(), ElementsAre(delegate));
    EXPECT_THAT(systemLog->messages(),
                ElementsAre("Exception monitoring has been started", "Crash signal monitoring has been started",
                            "Exception monitoring has been started", "Crash signal monitoring has been started"));
    SystemCrashMonitor::removeDelegate(delegate.get());
    EXPECT_TRUE(SystemCrashMonitor::delegates().empty());
}

} // namespace
