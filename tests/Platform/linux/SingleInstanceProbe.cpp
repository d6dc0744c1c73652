// A program that claims the single instance at the path it is given, for the test that starts two at once. It
// waits for a byte on its input first, so that both claim at the same moment. Exit status: 0 when it ran and
// then received "reopen", 10 when it forwarded "reopen" itself, 3 when it ran but nothing came.
#include "Platform/linux/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]), true);
    if (!instance.claim())
        return 10;
    instance.onReopen = [] { QCoreApplication::exit(0); };
    // A guard only: the other program forwards within moments.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(3); });
    return application.exec();
}
