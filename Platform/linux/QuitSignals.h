#pragma once

#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a closed terminal, a desktop's logout) as an orderly quit: the handler only writes to
// a pipe, the quit itself runs on the main thread with every termination step. Fault signals are not touched.
class QuitSignals final {
public:
    // One per process; the quit runs once however many signals arrive.
    explicit QuitSignals(std::function<void()> quit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    [[nodiscard]] bool isInstalled() const { return notifier_ != nullptr; }

private:
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
    bool quitting_ = false;
};
