/*
 * Waits on a loopback port for the browser's redirect and hands its query parameters to a handler
 * once. start() opens the socket and a wake descriptor, and the constructor starts a thread that
 * accepts connections and serves them one after another. Requests that answerFor() refuses get an
 * error page and the wait goes on; the first accepted one closes the port. The flag open_ decides
 * between an accepted answer and close(), and the wake descriptor interrupts the thread's waits.
 */
#include "Module/Login/Velkor/ViewModel/OAuthLoopbackListener.h"

#include "Common/Storage/Network/PercentEncoding.h"
#include "Module/Login/Velkor/ViewModel/GoogleSignInClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client that never finishes its request does not hold the listener for long.
constexpr int kReadTimeoutMs = 2000;

const char* kDonePage = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Velkor</title></head>"
                        "<body style=\"font-family:sans-serif;text-align:center;margin-top:80px\">"
                        "<h2>You can close this window and return to Velkor.</h2></body></html>";
const char* kRefusedPage = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Velkor</title></head>"
                           "<body><h2>This sign-in link is not valid.</h2></body></html>";

// send() may take only part of the text, so the rest is sent in further rounds. MSG_NOSIGNAL turns
// a browser that has hung up into an error return instead of a SIGPIPE, which would end the
// program. On an error the remainder is dropped, as the page is only a courtesy.
void sendAll(int socket, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

std::string response(int status, const char* page) {
    const char* reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : "Not Found";
    const std::string body = page;
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Splits at "&" and then at the first "=", so "state=x&flag" gives state "x" and an empty flag. A
// repeated key keeps its last value, an empty key is skipped, and one piece that can't be decoded
// refuses the whole query.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view query) {
    std::map<std::string, std::string> pairs;
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        const size_t equals = pair.find('=');
        auto key = PercentEncoding::decode(pair.substr(0, equals), true);
        auto value = PercentEncoding::decode(equals == std::string_view::npos ? "" : pair.substr(equals + 1), true);
        if (!key || !value)
            return std::nullopt;
        if (!key->empty())
            pairs[*key] = *value;
        // The last pair has no "&" after it, so the step is capped at what is left.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return pairs;
}

} // namespace

std::variant<std::unique_ptr<OAuthLoopbackListener>, Error> OAuthLoopbackListener::start(std::string expectedState,
                                                                                         Handler handler) {
    auto failed = [](const char* what) {
        return GoogleSignInError::make(GoogleSignInError::cannotStart,
                                       std::string("The sign-in could not wait for the browser: ") + what);
    };
    // Close-on-exec, so the browser started next does not inherit the listener.
    const int listenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket < 0)
        return failed(std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Bound to the loopback address only, so other machines can't connect. Port 0 lets the system
    // choose a free port, and getsockname() then writes the chosen one into address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenSocket, 8) != 0 ||
        ::getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The message is built before the socket is closed, because close() may overwrite errno.
        const Error error = failed(std::strerror(errno));
        ::close(listenSocket);
        return error;
    }
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        const Error error = failed(std::strerror(errno));
        ::close(listenSocket);
        return error;
    }
    // From here on the listener owns both descriptors and closes them itself.
    return std::unique_ptr<OAuthLoopbackListener>(new OAuthLoopbackListener(
        listenSocket, wake, ntohs(address.sin_port), std::move(expectedState), std::move(handler)));
}

OAuthLoopbackListener::OAuthLoopbackListener(int listenSocket, int wakeFD, int port, std::string state, Handler handler)
    : listenSocket_(listenSocket), wakeFD_(wakeFD), port_(port), expectedState_(std::move(state)),
      handler_(std::move(handler)) {
    // Started in the body, after the initializers, because run() uses those fields at once.
    thread_ = std::thread([this] { run(); });
}

OAuthLoopbackListener::~OAuthLoopbackListener() {
    // The wake descriptor is closed after this, since the thread may be polling it until it has
    // been joined.
    close();
    ::close(wakeFD_);
}

// The order matters: clear the flag, wake the thread, wait for it, and only then close the socket
// it polls. Called from the listener's own thread, as from the handler, it skips the join, which
// would otherwise wait for itself. A second call finds the socket at -1 and leaves it alone.
void OAuthLoopbackListener::close() {
    open_ = false;
    const uint64_t one = 1;
    // Nobody reads this counter back, so the descriptor stays readable and every later poll on it,
    // in run() or serve(), returns at once.
    [[maybe_unused]] const ssize_t written = ::write(wakeFD_, &one, sizeof one);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
        listenSocket_ = -1;
    }
}

void OAuthLoopbackListener::run() {
    while (open_) {
        pollfd watched[2] = {{listenSocket_, POLLIN, 0}, {wakeFD_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Checked before the socket, so a connection arriving together with the wake is not served
        // any more.
        if (watched[1].revents || !open_)
            break;
        if (!(watched[0].revents & POLLIN))
            continue;
        const int connection = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            serve(connection);
    }
}

void OAuthLoopbackListener::serve(int connection) {
    std::string head;
    char buffer[2048];
    // Reads up to the blank line that ends the request head, or until the size limit. The limit is
    // tested before each read, so the head can pass it by up to 2047 bytes. Silence for 2 seconds
    // or a wake drops the connection without an answer; if the browser stops sending early, what
    // came so far is still judged.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestBytes) {
        pollfd watched[2] = {{connection, POLLIN, 0}, {wakeFD_, POLLIN, 0}};
        const int ready = ::poll(watched, 2, kReadTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || watched[1].revents) {
            ::close(connection);
            return;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, size_t(n));
    }

    Answer answer = answerFor(head, expectedState_);
    // exchange() lets just one side turn the flag off, so the handler runs at most once, and not
    // at all if close() came first. A refused request doesn't touch the flag.
    const bool taken = answer.accepted && open_.exchange(false);
    if (taken) {
        // The one callback is in: nothing more is taken on this port, and the program has it before the page says
        // so.
        ::close(listenSocket_);
        // Tells close() that the socket is already closed; the number could by then belong to
        // another descriptor.
        listenSocket_ = -1;
        // Runs on the listener's thread, so the handler has to pass the result on itself if it is
        // needed elsewhere.
        if (handler_)
            handler_(std::move(answer.parameters));
    }
    sendAll(connection, response(answer.status, answer.status == 200 ? kDonePage : kRefusedPage));
    ::close(connection);
}

// Judges the request line alone and touches no state of the listener. "GET /?state=abc&code=1
// HTTP/1.1" has the target "/?state=abc&code=1" and is accepted if the expected state is "abc".
OAuthLoopbackListener::Answer OAuthLoopbackListener::answerFor(std::string_view requestHead,
                                                               const std::string& expectedState) {
    Answer answer;
    const size_t lineEnd = requestHead.find("\r\n");
    if (lineEnd == std::string_view::npos)
        return {400, false, {}};
    const std::string_view line = requestHead.substr(0, lineEnd);
    const size_t firstSpace = line.find(' ');
    const size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos || line.substr(0, firstSpace) != "GET")
        return {400, false, {}};
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const size_t mark = target.find('?');
    // A browser's own extra request, such as "/favicon.ico", ends here with a 404 and does not use
    // up the wait.
    if (target.substr(0, mark) != "/")
        return {404, false, {}};
    auto parameters = parseQuery(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));
    // An empty expected state accepts nothing; otherwise a bare "state=" would match it.
    if (!parameters || expectedState.empty())
        return {400, false, {}};
    auto state = parameters->find("state");
    if (state == parameters->end() || state->second != expectedState)
        return {400, false, {}};
    answer.status = 200;
    answer.accepted = true;
    answer.parameters = std::move(*parameters);
    return answer;
}
