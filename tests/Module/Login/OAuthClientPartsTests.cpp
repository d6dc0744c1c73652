/*
 * Checks the building blocks of the OAuth sign-in separately: the URL-safe coding and PKCE
 * challenge, the claims check of an ID token, and the loopback listener that receives the
 * browser's redirect. The token and request-head cases are tables of pure calls with fixed inputs.
 * The last two tests start a real listener on a local port and talk to it through plain sockets,
 * to show when it stays open, when it closes and how often it calls back.
 */
#include "Module/Login/Velkor/ViewModel/GoogleSignInClient.h"
#include "Module/Login/Velkor/ViewModel/OAuthCoding.h"
#include "Module/Login/Velkor/ViewModel/OAuthIdToken.h"
#include "Module/Login/Velkor/ViewModel/OAuthLoopbackListener.h"

#include <arpa/inet.h>
#include <atomic>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(OAuthCoding, TheChallengeIsTheS256OfTheVerifier) {
    // The worked example of the PKCE standard.
    EXPECT_EQ(OAuthCoding::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const std::string verifier = OAuthCoding::randomToken(32);
    // 32 bytes are 256 bits, and at 6 bits a character without padding that takes 43 characters.
    EXPECT_EQ(verifier.size(), 43u);
    EXPECT_EQ(verifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_NE(verifier, OAuthCoding::randomToken(32));
    // The length is given because the third byte is zero and would otherwise end the string. The
    // first two bytes produce both special characters of the alphabet: the four bytes encode as
    // -_8APw.
    EXPECT_EQ(OAuthCoding::fromBase64URL(OAuthCoding::base64URL(std::string("\xfb\xff\x00?", 4))),
              std::string("\xfb\xff\x00?", 4));
    // Plus and slash belong to the ordinary Base64 alphabet and are refused, not quietly mapped to
    // - and _.
    EXPECT_FALSE(OAuthCoding::fromBase64URL("ab+/"));
}

// Wraps the claims between a fixed header and a fixed third part, so cases built with it differ
// only in their claims.
std::string jwt(const std::string& claims) {
    return OAuthCoding::base64URL(R"({"alg":"RS256"})") + "." + OAuthCoding::base64URL(claims) + ".c2ln";
}

TEST(OAuthIdToken, OnlyATokenOfThisAttemptAndClientPasses) {
    const OAuthIdToken::Expected expected{"https://idp.test/oauth", "velkor-desktop", "n-1"};
    const std::string good = R"({"iss":"https://idp.test/oauth","aud":"velkor-desktop","nonce":"n-1","exp":2000})";
    struct Case {
        std::string name;
        std::string token;
        bool passes;
    };
    // Every refused case departs from the good token in one respect, so a failure points at the
    // claim or the shape named beside it.
    const std::vector<Case> cases = {
        {"good", jwt(good), true},
        {"audience list",
         jwt(R"({"iss":"https://idp.test/oauth","aud":["x","velkor-desktop"],"nonce":"n-1","exp":2000})"), true},
        {"other issuer", jwt(R"({"iss":"https://evil.test","aud":"velkor-desktop","nonce":"n-1","exp":2000})"), false},
        {"other client", jwt(R"({"iss":"https://idp.test/oauth","aud":"other","nonce":"n-1","exp":2000})"), false},
        {"other nonce", jwt(R"({"iss":"https://idp.test/oauth","aud":"velkor-desktop","nonce":"n-2","exp":2000})"),
         false},
        {"no nonce", jwt(R"({"iss":"https://idp.test/oauth","aud":"velkor-desktop","exp":2000})"), false},
        {"expired", jwt(R"({"iss":"https://idp.test/oauth","aud":"velkor-desktop","nonce":"n-1","exp":1000})"), false},
        {"exp as text", jwt(R"({"iss":"https://idp.test/oauth","aud":"velkor-desktop","nonce":"n-1","exp":"2000"})"),
         false},
        {"two parts", OAuthCoding::base64URL("{}") + "." + OAuthCoding::base64URL(good), false},
        {"four parts", jwt(good) + ".x", false},
        {"not JSON", "a." + OAuthCoding::base64URL("not json") + ".c", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // The check returns nothing for a token that passes and an error otherwise. The current
        // time is 1000, so exp 2000 lies ahead, while exp 1000 is equal to it and already counts
        // as expired.
        auto refused = OAuthIdToken::check(c.token, expected, 1000);
        EXPECT_EQ(!refused, c.passes) << c.name;
        if (refused) {
            EXPECT_TRUE(refused->is(GoogleSignInError::domain, GoogleSignInError::invalidToken)) << c.name;
            // The error text must not carry the token. Searching for an empty string would match
            // at position 0, so the empty case looks for a control character instead.
            EXPECT_EQ(refused->description().find(c.token.empty() ? "\x01" : c.token), std::string::npos);
        }
    }
}

TEST(OAuthLoopbackListener, OnlyTheRootWithTheExpectedStateIsAccepted) {
    struct Case {
        std::string head;
        int status;
        bool accepted;
    };
    // The path and the state decide, not the outcome: a denied request with the right state is
    // accepted too. The state is compared after percent-decoding, so s%2D1 equals s-1, while the
    // broken escape %zz is refused. Another path gets 404 even when its state is right.
    const std::vector<Case> cases = {
        {"GET /?code=abc&state=s-1 HTTP/1.1\r\nHost: x\r\n\r\n", 200, true},
        {"GET /?error=access_denied&state=s-1 HTTP/1.1\r\n\r\n", 200, true},
        {"GET /?code=abc&state=s%2D1 HTTP/1.1\r\n\r\n", 200, true},
        {"GET /?code=abc&state=s-2 HTTP/1.1\r\n\r\n", 400, false},
        {"GET /?code=abc HTTP/1.1\r\n\r\n", 400, false},
        {"GET /?code=abc&state=s-1%zz HTTP/1.1\r\n\r\n", 400, false},
        {"GET /favicon.ico HTTP/1.1\r\n\r\n", 404, false},
        {"GET /other?state=s-1 HTTP/1.1\r\n\r\n", 404, false},
        {"POST /?code=abc&state=s-1 HTTP/1.1\r\n\r\n", 400, false},
        {"garbage", 400, false},
    };
    for (const auto& c : cases) {
        auto answer = OAuthLoopbackListener::answerFor(c.head, "s-1");
        EXPECT_EQ(answer.status, c.status) << c.head;
        EXPECT_EQ(answer.accepted, c.accepted) << c.head;
    }
    // Values are handed over decoded, so %2B arrives as a plus sign and not as a space.
    auto answer = OAuthLoopbackListener::answerFor("GET /?code=a%2Bb&state=s-1 HTTP/1.1\r\n\r\n", "s-1");
    EXPECT_EQ(answer.parameters["code"], "a+b");
}

// Sends one request to the listener and returns the status line of its answer.
std::string request(int port, const std::string& text) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    // A closed listener leaves nothing on the port, so the failed connection itself is the result
    // the tests compare with.
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return "refused";
    }
    (void)::send(s, text.data(), text.size(), 0);
    std::string reply;
    char buffer[512];
    ssize_t n = 0;
    // Reads until the other side closes the connection, so this returns only because the listener
    // hangs up after its answer.
    while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, size_t(n));
    ::close(s);
    // Without a line end find() gives npos and the whole reply is returned, which is empty if
    // nothing came.
    return reply.substr(0, reply.find("\r\n"));
}

TEST(OAuthLoopbackListener, AWrongStateKeepsWaitingAndTheRightOneClosesTheListener) {
    // The count is atomic because request() blocks the test's thread, so the callback has to run
    // on another one. The map is filled before the count goes up, so it is complete once the count
    // reads 1.
    std::atomic<int> calls = 0;
    std::map<std::string, std::string> received;
    auto started = OAuthLoopbackListener::start("s-1", [&](auto parameters) {
        received = std::move(parameters);
        ++calls;
    });
    // The first alternative holds the listener; without this stop std::get<0> would throw on a
    // failed start.
    ASSERT_EQ(started.index(), 0u);
    auto listener = std::move(std::get<0>(started));
    const int port = listener->port();
    EXPECT_GT(port, 0);

    EXPECT_EQ(request(port, "GET /?code=x&state=wrong HTTP/1.1\r\n\r\n"), "HTTP/1.1 400 Bad Request");
    EXPECT_TRUE(listener->isOpen());
    EXPECT_EQ(request(port, "GET /?code=c-9&state=s-1 HTTP/1.1\r\n\r\n"), "HTTP/1.1 200 OK");
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(received["code"], "c-9");
    EXPECT_FALSE(listener->isOpen());
    EXPECT_EQ(request(port, "GET /?code=c-9&state=s-1 HTTP/1.1\r\n\r\n"), "refused");
    // The listener has closed itself by now, and closing it once more must not call back a second
    // time.
    listener->close();
    EXPECT_EQ(calls.load(), 1);
}

TEST(OAuthLoopbackListener, ClosingDropsTheWait) {
    int calls = 0;
    auto started = OAuthLoopbackListener::start("s-1", [&](auto) { ++calls; });
    ASSERT_EQ(started.index(), 0u);
    auto listener = std::move(std::get<0>(started));
    // The port is noted while the listener is open, for the connection attempt after it has
    // closed.
    const int port = listener->port();
    listener->close();
    EXPECT_EQ(request(port, "GET /?code=c&state=s-1 HTTP/1.1\r\n\r\n"), "refused");
    EXPECT_EQ(calls, 0);
}

} // namespace
