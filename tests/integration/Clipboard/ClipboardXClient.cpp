// Another X client for the clipboard tests: it copies, or reads what the clipboard's owner offers.
//   clipboard_x_client set <mime>=<file>...   owns the clipboard, prints "ready", serves until it loses it
//   clipboard_x_client get <mime> <file>      writes the owner's data of that type; exit 1 when there is none
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Never outlives the test that started it.
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });

    if (args.size() >= 3 && args[1] == "set") {
        auto* mime = new QMimeData;
        for (int i = 2; i < args.size(); ++i) {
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
