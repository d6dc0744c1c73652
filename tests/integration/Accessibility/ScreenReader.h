#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QObject;

// A screen reader's client in a process of its own, listening to this process over AT-SPI on the private buses of
// AtSpiBus: it walks the tree from the desktop, does actions, sets texts and reports the events it heard.
class ScreenReader final {
public:
    struct Node {
        QString path;
        QString parent;
        int depth = 0;
        QString role;
        QString name;
        QString description;
        QStringList states;
        QStringList actions;
        QStringList interfaces;
        std::optional<QString> text;
        int childCount = 0;
        [[nodiscard]] bool is(const char* state) const { return states.contains(QLatin1String(state)); }
    };
    struct Event {
        QString type;
        QString source;
        QString name;
        QString role;
        int detail1 = 0;
    };

    ScreenReader() = default;
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Empty when a screen reader can listen here; else why not.
    [[nodiscard]] static QString unavailable();
    // Starts the client and waits until it sees this program on the desktop.
    [[nodiscard]] bool start();

    // The whole program, from its root down, parents first.
    [[nodiscard]] std::vector<Node> walk();
    [[nodiscard]] std::optional<Node> node(const QString& path);
    bool act(const QString& path, const QString& action);
    bool setText(const QString& path, const QString& text);
    // What was heard since the last call.
    [[nodiscard]] std::vector<Event> events();

    // The node a screen reader gets for the object: the bridge names nodes by their interface's id.
    [[nodiscard]] static QString pathOf(QObject* object);
    [[nodiscard]] static const Node* find(const std::vector<Node>& nodes, const QString& path);

private:
    std::optional<QJsonObject> ask(const QString& command);
    std::unique_ptr<QProcess> client_;
};
