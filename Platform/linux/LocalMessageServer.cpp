#include "Platform/linux/LocalMessageServer.h"

#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

struct LocalMessageServer::Connection {
    int fd = -1;
    // Parentless: the server may end while this notifier is the one being dispatched.
    QSocketNotifier* notifier = nullptr;
    QByteArray pending;
    std::optional<std::filesystem::path> sender;
    bool reading = false;
};

namespace {

// What QLocalServer kept waiting before it refused more.
constexpr int kBacklog = 50;
// A listener with a full backlog takes a connection again once it has accepted others.
constexpr int kConnectRetryMilliseconds = 10;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool socketAddress(const QByteArray& path, sockaddr_un& address, socklen_t& size) {
    address = {};
    address.sun_family = AF_UNIX;
    // An empty path would name the abstract namespace, which is no one's private folder.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    size = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()) + 1);
    return true;
}

std::optional<std::filesystem::path> peerExecutable(int descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.pid <= 0)
        return std::nullopt;
    if (credentials.uid != ::getuid())
        return std::nullopt;
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(credentials.pid) + "/exe", error);
    if (error)
        return std::nullopt;
    return executable;
}

bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

} // namespace

LocalMessageServer::LocalMessageServer(QObject* parent) : QObject(parent) {}

LocalMessageServer::~LocalMessageServer() {
    close();
}

bool LocalMessageServer::listen(const QString& path) {
    if (listenFd_ >= 0)
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    const int error = bindAndListen(encoded);
    if (error == 0)
        return true;
    if (error != EADDRINUSE)
        return false;
    // A socket file without a listener is what a crashed instance leaves behind.
    ::unlink(encoded.constData());
    return bindAndListen(encoded) == 0;
}

int LocalMessageServer::bindAndListen(const QByteArray& path) {
    sockaddr_un address{};
    socklen_t size = 0;
    if (!socketAddress(path, address, size))
        return ENAMETOOLONG;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return errno;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0)
        return errno;
    // Nobody can connect before listen, so the file is the user's alone before anyone could use it.
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(socket.get(), kBacklog) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        return error;
    }
    listenFd_ = socket.release();
    path_ = path;
    listenNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    QObject::connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { accept(); });
    return 0;
}

void LocalMessageServer::close() {
    if (listenFd_ >= 0) {
        delete listenNotifier_;
        listenNotifier_ = nullptr;
        ::close(std::exchange(listenFd_, -1));
        ::unlink(path_.constData());
        path_.clear();
    }
    for (const auto& connection : std::exchange(connections_, {}))
        end(*connection);
}

void LocalMessageServer::accept() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->sender = peerExecutable(fd);
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        std::weak_ptr<Connection> weak = connection;
        QObject::connect(connection->notifier, &QSocketNotifier::activated, this, [this, weak] {
            if (const auto held = weak.lock())
                read(held);
        });
        connections_.push_back(std::move(connection));
    }
}

void LocalMessageServer::read(const std::shared_ptr<Connection>& connection) {
    // A handler that runs an event loop of its own must not see this connection's next lines before these.
    connection->reading = true;
    connection->notifier->setEnabled(false);
    for (;;) {
        char chunk[16 * 1024];
        const ssize_t count = ::read(connection->fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The end of the stream, or an error: a line without its end is not a message.
        if (count <= 0) {
            drop(connection);
            return;
        }
        connection->pending.append(chunk, count);
        if (!deliverLines(connection))
            return;
        if (connection->pending.size() > kMaxLine) {
            drop(connection);
            return;
        }
    }
    connection->reading = false;
    connection->notifier->setEnabled(true);
}

bool LocalMessageServer::deliverLines(const std::shared_ptr<Connection>& connection) {
    QByteArray& pending = connection->pending;
    qsizetype start = 0;
    for (qsizetype lineEnd = 0; (lineEnd = pending.indexOf('\n', start)) >= 0; start = lineEnd + 1) {
        if (lineEnd - start > kMaxLine) {
            drop(connection);
            return false;
        }
        const Message message{pending.mid(start, lineEnd - start), connection->sender};
        // The handler may replace itself, close this server or end it: after it, only the connection is known
        // to be alive.
        if (const Handler handler = handler_)
            handler(message);
        if (connection->fd < 0)
            return false;
    }
    pending.remove(0, start);
    return true;
}

void LocalMessageServer::drop(const std::shared_ptr<Connection>& connection) {
    const auto held = connection;
    std::erase(connections_, held);
    end(*held);
}

void LocalMessageServer::end(Connection& connection) {
    connection.notifier->setEnabled(false);
    // The notifier being dispatched goes once its dispatch is over.
    if (connection.reading)
        connection.notifier->deleteLater();
    else
        delete connection.notifier;
    connection.notifier = nullptr;
    ::close(std::exchange(connection.fd, -1));
}

bool LocalMessageServer::send(const QString& path, const QByteArray& line, int timeoutMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    // How long poll may wait: -1 without a limit, 0 once the time is up.
    const auto left = [&]() -> int {
        if (timeoutMilliseconds < 0)
            return -1;
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return int(std::max<std::chrono::milliseconds::rep>(remaining.count(), 0));
    };
    sockaddr_un address{};
    socklen_t size = 0;
    if (!socketAddress(QFile::encodeName(path), address, size))
        return false;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        if (errno == EINTR)
            continue;
        // Anything but a full backlog (no file, nobody listening, no permission) is an answer at once.
        if (errno != EAGAIN)
            return false;
        const int wait = left();
        if (wait == 0)
            return false;
        ::poll(nullptr, 0, wait < 0 ? kConnectRetryMilliseconds : std::min(wait, kConnectRetryMilliseconds));
    }
    const QByteArray message = line + '\n';
    qsizetype written = 0;
    while (written < message.size()) {
        const ssize_t count =
            ::send(socket.get(), message.constData() + written, std::size_t(message.size() - written), MSG_NOSIGNAL);
        if (count >= 0) {
            written += count;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const int wait = left();
        if (wait == 0)
            return false;
        pollfd ready{socket.get(), POLLOUT, 0};
        if (::poll(&ready, 1, wait) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> LocalMessageServer::runtimeFolder() {
    const auto madePrivate = [](const std::filesystem::path& folder) {
        return (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && isPrivateFolder(folder);
    };
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && isPrivateFolder(runtime)) {
        if (const auto folder = std::filesystem::path(runtime) / "velkor"; madePrivate(folder))
            return folder;
    }
    // A folder someone else made, or a link, is never used: the sockets in it must be this user's alone. The next
    // name is tried instead, in the same order by every start, so that they all meet in the first one that is theirs.
    const std::string base = "velkor-" + std::to_string(::getuid());
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return std::nullopt;
    for (int attempt = 0; attempt < kPrivateFolderAttempts; ++attempt) {
        const auto folder = temporary / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
        if (madePrivate(folder))
            return folder;
    }
    return std::nullopt;
}
