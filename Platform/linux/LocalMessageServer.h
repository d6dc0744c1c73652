#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class QLocalServer;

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

    // <runtime folder>/velkor, created with mode 0700: $XDG_RUNTIME_DIR when set, else a folder of this user
    // under the temporary folder. Nothing when it cannot be made private.
    [[nodiscard]] static std::optional<std::filesystem::path> runtimeFolder();

private:
    void accept();

    QLocalServer* server_;
    Handler handler_;
};
