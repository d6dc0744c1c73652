#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

// A local socket of this user that takes one-line messages from other programs, with the program that sent each.
// Its folder is the user's runtime folder, readable by the user only.
class LocalMessageServer final : public QObject {
public:
    struct Message {
        QByteArray line;
        // The sender's program, from the peer's credentials; nothing when they cannot be read.
        std::optional<std::filesystem::path> senderExecutable;
    };
    using Handler = std::function<void(const Message&)>;

    // Lines longer than this end the connection: a listener must not buffer without bound.
    static constexpr qsizetype kMaxLine = 64 * 1024;

    explicit LocalMessageServer(QObject* parent = nullptr);
    ~LocalMessageServer() override;

    // Listens at the path, replacing a socket left by a process that is gone.
    bool listen(const QString& path);
    // Stops listening and removes the socket.
    void close();
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // Sends one line to whoever listens at the path; false when nobody does.
    static bool send(const QString& path, const QByteArray& line, int timeoutMilliseconds = 1000);

    // Folders named like this user's under the temporary folder that are tried before giving up.
    static constexpr int kPrivateFolderAttempts = 8;
    // <runtime folder>/velkor, created with mode 0700: $XDG_RUNTIME_DIR when set, else "velkor-<uid>" under the
    // temporary folder, or "velkor-<uid>-<n>" where the names before are taken by someone else. Nothing when none
    // of them can be made private.
    [[nodiscard]] static std::optional<std::filesystem::path> runtimeFolder();

private:
    struct Connection;

    // 0, or the error of the call that failed.
    int bindAndListen(const QByteArray& path);
    void accept();
    void read(const std::shared_ptr<Connection>& connection);
    // False when the connection ended on the way, by an over-long line or by the handler.
    bool deliverLines(const std::shared_ptr<Connection>& connection);
    void drop(const std::shared_ptr<Connection>& connection);
    static void end(Connection& connection);

    int listenFd_ = -1;
    QSocketNotifier* listenNotifier_ = nullptr;
    QByteArray path_;
    std::vector<std::shared_ptr<Connection>> connections_;
    Handler handler_;
};
