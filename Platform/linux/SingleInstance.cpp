#include "Platform/linux/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a later program waits for the owner of the lock to start listening before it gives up and ends.
constexpr auto kOwnerListensWithin = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(10);

QString defaultPath(const QString& programName) {
    const auto folder = LocalMessageServer::runtimeFolder();
    return folder ? QString::fromStdString((*folder / (programName.toStdString() + ".instance")).string()) : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : SingleInstance(defaultPath(programName), true, parent) {}

SingleInstance::SingleInstance(const QString& socketPath, bool, QObject* parent)
    : QObject(parent), path_(socketPath), server_(this) {
    server_.setHandler([this](const LocalMessageServer::Message& message) {
        if (message.line == kReopen && onReopen)
            onReopen();
    });
}

SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::release() {
    owned_ = false;
    server_.close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

void SingleInstance::listen() {
    if (owned_ && QCoreApplication::instance())
        server_.listen(path_);
}

bool SingleInstance::claim() {
    // Without a private folder there is nowhere safe to meet, and two programs could run unaware of each other.
    if (path_.isEmpty())
        return false;
    const QByteArray lockPath = QFile::encodeName(path_ + ".lock");
    lockFd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        // No lock to be had: the socket alone decides, as well as it can.
        if (LocalMessageServer::send(path_, kReopen))
            return false;
        owned_ = true;
        listen();
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + kOwnerListensWithin;
    for (;;) {
        // Only the lock's owner listens (and clears a socket left by a program that is gone).
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            owned_ = true;
            listen();
            return true;
        }
        if (LocalMessageServer::send(path_, kReopen))
            break;
        // The owner has the lock but is not listening yet.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetryPause);
    }
    ::close(lockFd_);
    lockFd_ = -1;
    return false;
}
