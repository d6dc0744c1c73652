#pragma once

#include "Platform/Error.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>

// The redirect target of one sign-in: an HTTP listener on 127.0.0.1 only, on a port the system chooses, served by a
// thread of its own. It answers requests until one arrives at "/" with the expected `state`: that one gets a short
// page, the listener closes and the handler gets the request's parameters. A wrong or missing `state` gets 400 and
// the wait goes on.
class OAuthLoopbackListener final {
public:
    // Called once, on the listener's thread.
    using Handler = std::function<void(std::map<std::string, std::string> parameters)>;

    static constexpr size_t kMaxRequestBytes = 16 * 1024;

    // Listening when it returns, or the reason it could not.
    [[nodiscard]] static std::variant<std::unique_ptr<OAuthLoopbackListener>, Error> start(std::string expectedState,
                                                                                           Handler handler);
    ~OAuthLoopbackListener();
    OAuthLoopbackListener(const OAuthLoopbackListener&) = delete;
    OAuthLoopbackListener& operator=(const OAuthLoopbackListener&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] bool isOpen() const { return open_; }
    // Stops listening at once; a callback still being answered is dropped. Safe to call again.
    void close();

    // What a request line asks; used by the thread, open for tests.
    struct Answer {
        int status = 404;
        bool accepted = false;
        std::map<std::string, std::string> parameters;
    };
    [[nodiscard]] static Answer answerFor(std::string_view requestHead, const std::string& expectedState);

private:
    OAuthLoopbackListener(int listenSocket, int wakeFD, int port, std::string state, Handler handler);
    void run();
    void serve(int connection);

    int listenSocket_;
    int wakeFD_;
    int port_;
    std::string expectedState_;
    Handler handler_;
    std::atomic<bool> open_{true};
    std::thread thread_;
};
