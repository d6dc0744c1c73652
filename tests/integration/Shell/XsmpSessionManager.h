#pragma once

// A session manager of its own for one client, speaking XSMP through libSM and libICE as a desktop's session
// manager does: it listens on a local socket only, registers the client that connects, and on request asks it to
// save itself for a logout and then to die. Its messages are handled on a thread of its own.
#include <atomic>
#include <memory>
#include <string>

class XsmpSessionManager final {
public:
    XsmpSessionManager();
    ~XsmpSessionManager();
    XsmpSessionManager(const XsmpSessionManager&) = delete;
    XsmpSessionManager& operator=(const XsmpSessionManager&) = delete;

    // Empty when the manager could not listen.
    [[nodiscard]] const std::string& address() const { return address_; }

    [[nodiscard]] bool clientRegistered() const { return registered_.load(); }
    [[nodiscard]] bool saveDone() const { return saveDone_.load(); }
    [[nodiscard]] bool saveSucceeded() const { return saveSucceeded_.load(); }
    [[nodiscard]] bool connectionClosed() const { return closed_.load(); }

    // The logout: a global and local save with the shutdown flag, any interaction allowed, not fast.
    void requestLogoutSave() { pending_.store(kSave); }
    void requestDie() { pending_.store(kDie); }

    struct State;

private:
    static constexpr int kNone = 0, kSave = 1, kDie = 2;
    void run();

    std::string address_;
    std::atomic<bool> registered_ = false, saveDone_ = false, saveSucceeded_ = false, closed_ = false;
    std::atomic<int> pending_ = kNone;
    std::atomic<bool> stop_ = false;
    std::unique_ptr<State> state_;
    friend struct XsmpCallbacks;
};
