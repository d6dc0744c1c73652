#pragma once

#include "Platform/linux/LocalMessageServer.h"

#include <functional>

// One running program per user: a second start hands "reopen" to the first one and ends.
class SingleInstance final : public QObject {
public:
    static constexpr const char* kReopen = "reopen";

    // The socket of the program with this name in the runtime folder.
    explicit SingleInstance(const QString& programName, QObject* parent = nullptr);
    // The socket at an explicit path (tests).
    SingleInstance(const QString& socketPath, bool explicitPath, QObject* parent = nullptr);
    // Lets the next program own the instance.
    ~SingleInstance() override;

    // True when this process is the first; false when another one took the request, or when there is no private
    // folder to meet in (socketPath() is empty then). The owner holds a lock beside the socket for as long as it
    // lives, so two programs started together never both run. Claimed before the application exists, it answers
    // later starts only from listen() on; they wait for it meanwhile.
    bool claim();
    // Takes the reopen requests of later starts, once the application exists.
    void listen();
    // The program is ending: a later start runs itself rather than hand its request to a process that no longer
    // takes any.
    void release();
    // Runs on the main thread for every reopen request of a later start.
    std::function<void()> onReopen;

    [[nodiscard]] const QString& socketPath() const { return path_; }

private:
    QString path_;
    LocalMessageServer server_;
    int lockFd_ = -1;
    bool owned_ = false;
};
