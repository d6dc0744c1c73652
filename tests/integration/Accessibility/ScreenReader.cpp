/*
 * Drives a separate client process that reads this program through the accessibility bus, as a
 * screen reader would. Requests go out as single lines on its input and come back as single JSON
 * lines, and ask() carries every one of them. The public queries only word a command and turn the
 * reply into nodes, events or a bool. AtSpiBus::start() must come first, then start(), which needs
 * a running application since the program answers the client from its own event loop.
 */
#include "tests/integration/Accessibility/ScreenReader.h"

#include "tests/integration/Accessibility/AtSpiBus.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#ifndef VELKOR_SCREEN_READER
#define VELKOR_SCREEN_READER ""
#endif

namespace {

// A value that is not an array gives an empty list, and an item that is not a string gives an
// empty string.
QStringList strings(const QJsonValue& value) {
    QStringList out;
    for (const auto& item : value.toArray())
        out.append(item.toString());
    return out;
}

// Missing keys become empty strings, empty lists or 0 instead of an error.
ScreenReader::Node nodeFrom(const QJsonObject& object) {
    ScreenReader::Node node;
    node.path = object["path"].toString();
    node.parent = object["parent"].toString();
    node.depth = object["depth"].toInt();
    node.role = object["role"].toString();
    node.name = object["name"].toString();
    node.description = object["description"].toString();
    node.states = strings(object["states"]);
    node.actions = strings(object["actions"]);
    node.interfaces = strings(object["interfaces"]);
    // Set only when the key is present, so a node without text differs from one whose text is
    // empty.
    if (object.contains("text"))
        node.text = object["text"].toString();
    node.childCount = object["childCount"].toInt();
    return node;
}

} // namespace

ScreenReader::~ScreenReader() {
    if (client_) {
        // The client sees the end of its input and has 5 s to leave by itself before it is killed.
        // The second wait collects a killed client and returns at once for one already gone.
        client_->closeWriteChannel();
        if (!client_->waitForFinished(5000))
            client_->kill();
        client_->waitForFinished(5000);
    }
}

// Gives the reason a test cannot run, or an empty string when nothing stands in the way.
QString ScreenReader::unavailable() {
    if (!*VELKOR_SCREEN_READER)
        return QStringLiteral("the screen reader's client was not built: libatspi2.0-dev is missing "
                              "(scripts/install-deps.sh installs it)");
    if (!AtSpiBus::missing().empty())
        return QString::fromStdString(AtSpiBus::missing());
    return {};
}

bool ScreenReader::start() {
    // The toolkit makes its bridge when first asked, and the bridge joins the accessibility bus from the event
    // loop: until then the desktop does not list the program.
    if (!XvfbApplication::waitFor([] { return QAccessible::isActive(); }, 30))
        return false;
    client_ = std::make_unique<QProcess>();
    // Its error output goes to the test's own, so standard output carries nothing but lines for
    // ask() to read.
    client_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The client goes straight to the bus the launcher named, whatever an X server's root window may say.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the client's copy of the environment gets this variable; in this process
    // AtSpiBus::start() removed it.
    environment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), QString::fromStdString(AtSpiBus::accessibilityBus()));
    client_->setProcessEnvironment(environment);
    client_->start(QString::fromUtf8(VELKOR_SCREEN_READER), {QString::number(QCoreApplication::applicationPid())});
    if (!client_->waitForStarted(10000))
        return false;
    // The client speaks first. Its opening line must be taken off here, or the first ask() would
    // read it as its reply and every later answer would be one behind.
    if (!XvfbApplication::waitFor([&] { return client_->canReadLine(); }, 60))
        return false;
    (void)client_->readLine();
    // The bridge registers the program once it has an event loop; until then the desktop does not list it.
    return XvfbApplication::waitFor(
        [&] {
            const auto reply = ask(QStringLiteral("walk"));
            return reply && reply->contains("nodes");
        },
        60);
}

// Replies carry no number and are matched by order alone, so one request must be finished before
// the next, and a command must not contain a line break. Returns nothing when the client is not
// running, stays silent or sends something other than a JSON object.
std::optional<QJsonObject> ScreenReader::ask(const QString& command) {
    if (!client_ || client_->state() != QProcess::Running)
        return std::nullopt;
    client_->write((command + '\n').toUtf8());
    // The program answers the client's every question from this thread's event loop, so the loop runs, woken by
    // each question, until the answer is in.
    if (!client_->canReadLine()) {
        QEventLoop loop;
        // Output can arrive in pieces; half a line leaves the loop running until its line break is
        // in.
        QObject::connect(client_.get(), &QProcess::readyReadStandardOutput, &loop, [&] {
            if (client_->canReadLine())
                loop.quit();
        });
        // A client that dies ends the wait at once instead of using up the 120 s.
        QObject::connect(client_.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::chrono::seconds(120), &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop ends on a line, an exit or the timeout; this decides which. A full line written
    // just before the exit still counts.
    if (!client_->canReadLine())
        return std::nullopt;
    const QByteArray line = client_->readLine();
    const QJsonDocument reply = QJsonDocument::fromJson(line);
    return reply.isObject() ? std::optional<QJsonObject>(reply.object()) : std::nullopt;
}

// An empty list also stands for a failed request.
std::vector<ScreenReader::Node> ScreenReader::walk() {
    std::vector<Node> nodes;
    if (const auto reply = ask(QStringLiteral("walk")))
        for (const auto& item : (*reply)["nodes"].toArray())
            nodes.push_back(nodeFrom(item.toObject()));
    return nodes;
}

std::optional<ScreenReader::Node> ScreenReader::node(const QString& path) {
    const auto reply = ask(QStringLiteral("node ") + path);
    if (!reply || !reply->contains("node"))
        return std::nullopt;
    return nodeFrom((*reply)["node"].toObject());
}

bool ScreenReader::act(const QString& path, const QString& action) {
    // Both markers are filled in one pass, so a percent sign in an argument is left alone: settext
    // with the text "5 %1 off" sends exactly that.
    const auto reply = ask(QStringLiteral("do %1 %2").arg(path, action));
    return reply && (*reply)["done"].toBool();
}

bool ScreenReader::setText(const QString& path, const QString& text) {
    const auto reply = ask(QStringLiteral("settext %1 %2").arg(path, text));
    return reply && (*reply)["done"].toBool();
}

std::vector<ScreenReader::Event> ScreenReader::events() {
    std::vector<Event> heard;
    if (const auto reply = ask(QStringLiteral("events")))
        for (const auto& item : (*reply)["events"].toArray()) {
            const QJsonObject object = item.toObject();
            heard.push_back({object["type"].toString(), object["source"].toString(), object["name"].toString(),
                             object["role"].toString(), object["detail1"].toInt()});
        }
    return heard;
}

// Builds the object path under which the toolkit's bridge publishes an object, so a test can match
// its own widget with a node: id 42 gives /org/a11y/atspi/accessible/42. The application has the
// fixed name root instead of an id. Empty for null or an object without an accessible interface.
QString ScreenReader::pathOf(QObject* object) {
    QAccessibleInterface* iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!iface)
        return {};
    if (iface->role() == QAccessible::Application)
        return QStringLiteral("/org/a11y/atspi/accessible/root");
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
}

// The result points into nodes, so the vector must be kept and left unchanged while it is used; a
// walk() passed in directly is gone after the statement.
const ScreenReader::Node* ScreenReader::find(const std::vector<Node>& nodes, const QString& path) {
    for (const auto& node : nodes)
        if (node.path == path)
            return &node;
    return nullptr;
}
