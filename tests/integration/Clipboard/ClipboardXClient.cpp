// Another X client for the clipboard tests: it copies, or reads what the clipboard's owner offers.
//   clipboard_x_client set <mime>=<file>...   owns the clipboard, prints "ready", serves until it loses it; with
//                                             --log first it prints "served <mime>" for each answer, with
//                                             --stall=<mime> first it never answers that type (nor anything after)
//   clipboard_x_client get <mime> <file>      writes the owner's data of that type; exit 1 when there is none
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What an owner serves, as it serves it.
class ServedMimeData final : public QMimeData {
public:
    bool log = false;
    QString stalled;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (log) {
            std::printf("served %s\n", qPrintable(mimeType));
            std::fflush(stdout);
        }
        // A hung owner: the requestor hears nothing more from it (for a minute at most, should the test be gone).
        for (int second = 0; second < 60 && !stalled.isEmpty() && mimeType == stalled; ++second)
            QThread::sleep(1);
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Never outlives the test that started it.
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });

    if (args.size() >= 3 && args[1] == "set") {
        auto* mime = new ServedMimeData;
        int first = 2;
        for (; first < args.size() && args[first].startsWith("--"); ++first) {
            if (args[first] == "--log")
                mime->log = true;
            else if (args[first].startsWith("--stall="))
                mime->stalled = args[first].mid(8);
        }
        for (int i = first; i < args.size(); ++i) {
            const int equals = int(args[i].indexOf('='));
            mime->setData(args[i].left(equals), readFile(args[i].mid(equals + 1)));
        }
        clipboard->setMimeData(mime);
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
            if (!clipboard->ownsClipboard())
                QCoreApplication::exit(0);
        });
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (args.size() == 4 && args[1] == "get") {
        const QMimeData* mime = clipboard->mimeData();
        if (!mime || !mime->hasFormat(args[2]))
            return 1;
        QFile out(args[3]);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(mime->data(args[2]));
        return 0;
    }
    return 3;
}
