/*
 * Installs the handlers and carries their signals through a pipe to a socket notifier, whose
 * callback calls the quit function. The pipe and the saved dispositions are process-wide, so a
 * second instance beside a live one installs nothing.
 */
#include "Platform/linux/QuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
int gPipe[2] = {-1, -1};
struct sigaction gPrevious[NSIG];

void onQuitSignal(int signal) {
    // write() may change errno under the code that the signal interrupted.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a quit request.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit) : quit_(std::move(quit)) {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        char buffer[16];
        // Empties the pipe, or the notifier would fire again; reads do not block, so the loop ends
        // once nothing is left.
        while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (quitting_)
            return;
        quitting_ = true;
        if (quit_)
            quit_();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals) {
        ::sigaction(signal, nullptr, &gPrevious[signal]);
        // Started under nohup: the user asked for the program to outlive its terminal.
        if (signal == SIGHUP && gPrevious[signal].sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    if (!notifier_)
        return;
    // The previous handlers go back first, so that no signal writes to a closed pipe.
    for (int signal : kQuitSignals)
        ::sigaction(signal, &gPrevious[signal], nullptr);
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    // -1 lets a later instance install again.
    gPipe[0] = gPipe[1] = -1;
}
