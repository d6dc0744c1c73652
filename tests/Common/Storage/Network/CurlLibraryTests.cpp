#include "Common/Storage/Network/CurlLibrary.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// libcurl is opened once per process, at its first use: each case runs in a process of its own (a death-test child
// re-started from the top), where nothing has opened it yet.

namespace {

// One plain-HTTP reply on 127.0.0.1, to whoever connects first.
class OneReplyServer {
public:
    OneReplyServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nfirst";
            (void)!::write(connection, reply.data(), reply.size());
            ::close(connection);
        });
    }
    ~OneReplyServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

HTTPRequest plainGet(std::string url) {
    HTTPRequest request;
    request.url = std::move(url);
    request.allowsPlainHTTP = true;
    return request;
}

std::optional<HTTPClient::Result> run(HTTPClient& client, HTTPRequest request) {
    std::optional<HTTPClient::Result> result;
    client.start(std::move(request), [&](const HTTPClient::Result& r) { result = r; });
    if (!testLoop().runUntil([&] { return result.has_value(); }))
        return std::nullopt;
    return result;
}

bool failsForTheMissingLibrary(const std::optional<HTTPClient::Result>& result) {
    if (!result || result->index() != 1)
        return false;
    const std::string& description = std::get<1>(*result).description();
    return description.find("libcurl could not be loaded") != std::string::npos &&
           description.find("libcurl-absent.so.4") != std::string::npos;
}

class CurlLibraryTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CurlLibraryTest, TheFirstRequestOfAProcessOpensTheLibraryAndIsSent) {
    EXPECT_EXIT(
        {
            OneReplyServer server;
            HTTPClient client;
            // Asked at once: the client's worker may still be opening the library.
            const auto result = run(client, plainGet(server.url()));
            const bool sent = result && result->index() == 0 && std::get<0>(*result).statusCode == 200 &&
                              std::get<0>(*result).body == "first" && Curl::open() != nullptr;
            client.stop();
            std::_Exit(sent ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(CurlLibraryTest, WithoutTheLibraryEveryRequestAndDownloadFailsWithTheReason) {
    EXPECT_EXIT(
        {
            Curl::setFileForTesting("libcurl-absent.so.4");
            HTTPClient client;
            // The first waits for the worker's attempt; the second comes after it has given up.
            const bool first = failsForTheMissingLibrary(run(client, plainGet("http://127.0.0.1:1/")));
            const bool second = failsForTheMissingLibrary(run(client, plainGet("http://127.0.0.1:1/")));

            ScratchFolder folder;
            std::optional<HTTPClient::Result> downloaded;
            client.download(
                plainGet("http://127.0.0.1:1/file"), folder.path() / "file", [](const HTTPClient::DownloadProgress&) {},
                [&](const HTTPClient::DownloadResult& r) {
                    downloaded =
                        r.index() == 1 ? HTTPClient::Result(std::get<1>(r)) : HTTPClient::Result(HTTPResponse{});
                });
            const bool download =
                testLoop().runUntil([&] { return downloaded.has_value(); }) && failsForTheMissingLibrary(downloaded);
            const bool encoded = PercentEncoding::encode("a b").empty();
            client.stop();
            std::_Exit(first && second && download && encoded ? 0 : 1);
        },
        testing::ExitedWithCode(0), "libcurl could not be loaded: libcurl-absent.so.4");
}

// A request held behind the launch's awaited one, in a process without libcurl, fails with the reason once the hold
// ends, rather than waiting on a worker that has already given up.
TEST_F(CurlLibraryTest, WithoutTheLibraryARequestHeldForTheAwaitedOneFailsWithTheReason) {
    EXPECT_EXIT(
        {
            Curl::setFileForTesting("libcurl-absent.so.4");
            HTTPClient client;
            client.prepareConnection("http://127.0.0.1:1/");
            std::optional<HTTPClient::Result> held;
            client.start(plainGet("http://127.0.0.1:1/"), [&](const HTTPClient::Result& r) { held = r; });
            testLoop().advance(HTTPClient::kHoldLimit);
            const bool failed =
                testLoop().runUntil([&] { return held.has_value(); }) && failsForTheMissingLibrary(held);
            client.stop();
            std::_Exit(failed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "libcurl could not be loaded: libcurl-absent.so.4");
}

} // namespace
