/*
 * Tests a line-based message server on a Unix socket, with server and clients in one thread. The
 * server reads only while pump runs the Qt loop, so a test decides what has been read at each
 * step. RawClient writes chosen pieces of bytes and waits until the server has taken them, while
 * LocalMessageServer::send is the sending side the class itself offers. Listener joins a scratch
 * folder, a server and the list of lines its handler received. The tests cover how lines are cut,
 * the length bound, leftover sockets, failed sends, and closing, also from within the handler.
 */
#include "Platform/linux/LocalMessageServer.h"
#include "tests/support/ScratchFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the Qt loop until the condition holds; bounded, as a guard against a hang only.
bool pump(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    // Each turn waits at most 20 ms for events, and the whole wait ends after 10 seconds.
    while (!done() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition that came true in the last turn still counts.
    return done();
}

// A client socket written to by hand, so that the test decides where the server's reads are cut.
class RawClient {
public:
    explicit RawClient(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure starts zeroed and the last byte is never written, so the path stays
        // terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // Connecting needs no turn of the Qt loop: the kernel queues the connection on the
        // listening socket, and the server accepts it later.
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    [[nodiscard]] bool connected() const { return connected_; }
    // Writes the bytes and runs the loop until the server has read all of them (or has closed the connection).
    bool writeAndWaitUntilRead(const std::string& bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            // MSG_NOSIGNAL turns the signal for a closed peer, which would end the test program,
            // into EPIPE. The loop does not run during this call, so the bytes of one write have
            // to fit into the socket's buffer or the call would block.
            const ssize_t count = ::send(fd_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
            // A server that has already hung up is an expected end for lines that are too long, so
            // it counts as done.
            if (count < 0)
                return errno == EPIPE || errno == ECONNRESET;
            written += std::size_t(count);
        }
        // Waiting for the read is what makes each write arrive on its own; without it the server
        // could find two writes joined in one read.
        return pump([&] { return unread() == 0 || closedByServer(); });
    }
    // Closes the writing half only, so the client can still notice when the server closes its
    // side.
    void endWriting() { ::shutdown(fd_, SHUT_WR); }
    // Takes a look without waiting: zero bytes mean the peer closed, EAGAIN means the connection
    // is open but silent, and other errors such as ECONNRESET count as closed.
    [[nodiscard]] bool closedByServer() {
        char byte = 0;
        const ssize_t count = ::recv(fd_, &byte, 1, MSG_DONTWAIT);
        return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

private:
    // What this socket sent that its peer has not read yet.
    [[nodiscard]] int unread() const {
        // Starts at -1 so that a failing ioctl is not taken for "all read".
        int bytes = -1;
        return ::ioctl(fd_, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
    }

    int fd_;
    bool connected_ = false;
};

// The order of members matters: path is built from scratch, and as destruction runs backwards, the
// server goes before the folder that holds its socket.
struct Listener {
    ScratchFolder scratch;
    std::string path = (scratch / "test.socket").string();
    // Held by pointer so that a test can end the server while the rest of the Listener lives on.
    std::unique_ptr<LocalMessageServer> server = std::make_unique<LocalMessageServer>();
    std::vector<QByteArray> lines;

    Listener() {
        // The handler keeps this object's address, so a Listener has to stay where it was made.
        server->setHandler([this](const LocalMessageServer::Message& message) { lines.push_back(message.line); });
    }
    [[nodiscard]] QString qpath() const { return QString::fromStdString(path); }
};

std::vector<QByteArray> linesOf(std::initializer_list<std::string> lines) {
    std::vector<QByteArray> result;
    for (const auto& line : lines)
        result.push_back(QByteArray::fromStdString(line));
    return result;
}

// Lines are what lies between line ends, however the writes cut them; a connection that holds more than a line's
// bound without its end is closed, and what it sent before that is kept.
TEST(LocalMessageServer, LinesArriveWholeAndInOrderHoweverTheWritesCutThem) {
    // Exactly the bound, not counting the line end. One byte more is too long, whether or not its
    // end follows.
    const std::string longest(std::size_t(LocalMessageServer::kMaxLine), 'x');
    const struct {
        const char* name;
        std::vector<std::string> writes;
        // When the connection is not too long, the client ends it after its writes and the server closes it.
        bool tooLong;
        std::vector<QByteArray> lines;
    } cases[] = {
        {"a line split across two writes", {"ab", "c\n"}, false, linesOf({"abc"})},
        {"a line split at its end", {"abc", "\n", "d\n"}, false, linesOf({"abc", "d"})},
        {"two lines in one write", {"a\nb\n"}, false, linesOf({"a", "b"})},
        {"empty lines", {"\n\n"}, false, linesOf({"", ""})},
        {"a last line without its end", {"a\nb"}, false, linesOf({"a"})},
        {"a line as long as the bound", {longest + "\n"}, false, linesOf({longest})},
        {"a line as long as the bound, in pieces",
         {longest.substr(0, 40000), longest.substr(40000), "\n"},
         false,
         linesOf({longest})},
        {"one byte more than the bound without its end", {"a\n", longest + "x"}, true, linesOf({"a"})},
        {"too long in pieces", {"a\n", longest.substr(0, 40000), longest}, true, linesOf({"a"})},
        {"too long with its end", {"a\n" + longest + "x\nb\n"}, true, linesOf({"a"})},
    };
    // For the writes "ab" and "c\n", the server holds "ab" after the first, completes the line
    // with the second and delivers "abc". In "a\nb" the b never gets its line end, so it is
    // dropped when the client stops writing. In the last case "b" is a whole line but comes after
    // the one that is too long, so it is not delivered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Listener listener;
        ASSERT_TRUE(listener.server->listen(listener.qpath()));
        RawClient client(listener.path);
        ASSERT_TRUE(client.connected());
        for (const auto& bytes : c.writes)
            ASSERT_TRUE(client.writeAndWaitUntilRead(bytes));
        // After a line that is too long, the server has to close by itself; ending the writes here
        // would hide it if it did not.
        if (!c.tooLong)
            client.endWriting();
        // Once the connection is closed no further line can arrive, so the list can be compared as
        // final.
        ASSERT_TRUE(pump([&] { return client.closedByServer(); }));
        EXPECT_EQ(listener.lines, c.lines);
    }
}

TEST(LocalMessageServer, AConnectionThatSendsTooMuchEndsAloneAndOthersStillDeliver) {
    Listener listener;
    ASSERT_TRUE(listener.server->listen(listener.qpath()));
    RawClient flooding(listener.path);
    RawClient steady(listener.path);
    ASSERT_TRUE(flooding.connected() && steady.connected());
    // A line left open on this connection. It has to survive the end of the other one and join
    // with "half" below.
    ASSERT_TRUE(steady.writeAndWaitUntilRead("first "));
    ASSERT_TRUE(
        flooding.writeAndWaitUntilRead("flood\n" + std::string(std::size_t(LocalMessageServer::kMaxLine) + 1, 'x')));
    ASSERT_TRUE(pump([&] { return flooding.closedByServer(); }));
    ASSERT_TRUE(steady.writeAndWaitUntilRead("half\nsecond\n"));
    EXPECT_EQ(listener.lines, linesOf({"flood", "first half", "second"}));
    // The steady connection stays open after its lines were delivered.
    EXPECT_FALSE(steady.closedByServer());
    // The send succeeds although the loop is not running: the kernel takes the connection and the
    // bytes, and the server reads them in the pump below.
    EXPECT_TRUE(LocalMessageServer::send(listener.qpath(), "sent"));
    // Three lines were there before, so the sent one is the fourth.
    EXPECT_TRUE(pump([&] { return listener.lines.size() == 4; }));
    EXPECT_EQ(listener.lines.back(), "sent");
}

TEST(LocalMessageServer, ASocketLeftBehindIsReplacedAndTheNewOneIsTheUsersAlone) {
    Listener listener;
    {
        // A program that ended without removing its socket.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, listener.path.c_str(), sizeof address.sun_path - 1);
        // bind creates the socket file, and closing the descriptor does not remove it. That leaves
        // a file nobody listens on, at which a plain second bind would fail.
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    EXPECT_FALSE(LocalMessageServer::send(listener.qpath(), "nobody listens"));
    ASSERT_TRUE(listener.server->listen(listener.qpath()));
    struct stat status {};
    // lstat looks at the path itself, so a link to a socket elsewhere would not pass.
    ASSERT_EQ(::lstat(listener.path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // On Linux, connecting to a socket file needs write permission on it, so this mode keeps other
    // ordinary users out.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::getuid());

    ASSERT_TRUE(LocalMessageServer::send(listener.qpath(), "hello"));
    ASSERT_TRUE(pump([&] { return !listener.lines.empty(); }));
    EXPECT_EQ(listener.lines, linesOf({"hello"}));
}

TEST(LocalMessageServer, SendingWhereNobodyListensFails) {
    ScratchFolder scratch;
    const auto regular = scratch / "regular";
    ScratchFolder::write(regular, "not a socket\n");
    // The long name has 200 characters, while a Unix socket address on Linux has room for 108
    // bytes.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"no file", (scratch / "absent").string()},
        {"a regular file", regular.string()},
        {"a folder", scratch.path().string()},
        {"a path too long for a socket", (scratch / std::string(200, 'p')).string()},
        {"an empty path", ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(LocalMessageServer::send(QString::fromStdString(c.path), "line")) << c.name;
    // The failed send must not have written to the regular file or replaced it.
    EXPECT_EQ(ScratchFolder::read(regular), "not a socket\n");
}

// A listener that does not read: the line cannot be written whole, and a send that wrote only part of it failed.
TEST(LocalMessageServer, ASendThatCannotWriteTheWholeLineInTimeFails) {
    Listener listener;
    ASSERT_TRUE(listener.server->listen(listener.qpath()));
    // The loop does not run during the call, so nothing is read, and 16 MiB do not fit into the
    // socket's buffer. The last argument limits how long the send keeps trying.
    EXPECT_FALSE(LocalMessageServer::send(listener.qpath(), QByteArray(16 * 1024 * 1024, 'x'), 50));
    // A short line fits into the buffer, so the same idle listener is no obstacle.
    EXPECT_TRUE(LocalMessageServer::send(listener.qpath(), "short", 50));
    ASSERT_TRUE(pump([&] { return !listener.lines.empty(); }));
    // The part of the long line that did get through is not delivered as a line.
    EXPECT_EQ(listener.lines, linesOf({"short"}));
}

TEST(LocalMessageServer, CloseRemovesTheSocketEndsConnectionsAndLeavesALaterListenerAlone) {
    Listener listener;
    ASSERT_TRUE(listener.server->listen(listener.qpath()));
    RawClient client(listener.path);
    ASSERT_TRUE(client.connected());
    // Delivered before the close, so the later check for just "a" shows that the first server
    // received nothing after it.
    ASSERT_TRUE(client.writeAndWaitUntilRead("a\n"));
    listener.server->close();
    EXPECT_FALSE(std::filesystem::exists(listener.path));
    // The client had not ended its side, so this end comes from the server's close.
    EXPECT_TRUE(pump([&] { return client.closedByServer(); }));

    // The next program's socket at the same path outlives a second close and the end of the first server.
    LocalMessageServer next;
    std::vector<QByteArray> nextLines;
    next.setHandler([&](const LocalMessageServer::Message& message) { nextLines.push_back(message.line); });
    ASSERT_TRUE(next.listen(listener.qpath()));
    // The path now belongs to the other server. Removing whatever lies at the path would cut that
    // one off, and the send below would fail.
    listener.server->close();
    listener.server.reset();
    ASSERT_TRUE(LocalMessageServer::send(listener.qpath(), "b"));
    EXPECT_TRUE(pump([&] { return !nextLines.empty(); }));
    EXPECT_EQ(listener.lines, linesOf({"a"}));
    EXPECT_EQ(nextLines, linesOf({"b"}));
}

// The handler may close or end its server; the lines after that one are not delivered, and nothing breaks.
TEST(LocalMessageServer, AHandlerMayCloseOrEndItsServer) {
    for (const bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "ends" : "closes");
        Listener listener;
        // Replaces the handler that the Listener's constructor set.
        listener.server->setHandler([&](const LocalMessageServer::Message& message) {
            // The line is stored first, because ending the server may take the message and this
            // handler with it.
            listener.lines.push_back(message.line);
            if (ends)
                listener.server.reset();
            else
                listener.server->close();
        });
        ASSERT_TRUE(listener.server->listen(listener.qpath()));
        RawClient client(listener.path);
        RawClient other(listener.path);
        ASSERT_TRUE(client.connected() && other.connected());
        // One write carries both lines, so "b" is already with the server when the handler for "a"
        // closes or ends it.
        ASSERT_TRUE(client.writeAndWaitUntilRead("a\nb\n"));
        // The second client sent nothing; its connection has to end with the server as well.
        ASSERT_TRUE(pump([&] { return client.closedByServer() && other.closedByServer(); }));
        // Objects given to deleteLater wait for a DeferredDelete event, which processEvents alone
        // may leave pending here. Sending those events now makes a wrong late deletion show up in
        // this test and not in a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(listener.lines, linesOf({"a"}));
        EXPECT_FALSE(std::filesystem::exists(listener.path));
    }
}

} // namespace
