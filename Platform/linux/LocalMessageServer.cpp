#include "Platform/linux/LocalMessageServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::filesystem::path> peerExecutable(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.pid <= 0)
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

LocalMessageServer::LocalMessageServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] { accept(); });
}

LocalMessageServer::~LocalMessageServer() = default;

bool LocalMessageServer::listen(const QString& path) {
    if (server_->listen(path))
        return true;
    // A socket file without a listener is what a crashed instance leaves behind.
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void LocalMessageServer::close() {
    server_->close();
}

void LocalMessageServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const auto sender = peerExecutable(socket->socketDescriptor());
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, sender] {
            while (socket->canReadLine()) {
                QByteArray line = socket->readLine(kMaxLine + 1);
                if (line.endsWith('\n'))
                    line.chop(1);
                if (handler_)
                    handler_({line, sender});
            }
            if (socket->bytesAvailable() > kMaxLine)
                socket->abort();
        });
    }
}

bool LocalMessageServer::send(const QString& path, const QByteArray& line, int timeoutMilliseconds) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    socket.write(line + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMilliseconds);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMilliseconds);
    return written;
}

std::optional<std::filesystem::path> LocalMessageServer::runtimeFolder() {
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && isPrivateFolder(runtime))
        folder = std::filesystem::path(runtime) / "velkor";
    else
        folder = std::filesystem::temp_directory_path() / ("velkor-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // A folder someone else made, or a link, is never used: the sockets in it must be this user's alone.
    if (!isPrivateFolder(folder))
        return std::nullopt;
    return folder;
}
