#include "Platform/linux/QtMainQueueDriver.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velkor");
    installMainQueueDriver(std::make_shared<QtMainQueueDriver>());

    std::fprintf(stderr, "Velkor started\n");
    QWidget window;
    window.setWindowTitle("Velkor");
    window.resize(960, 640);
    window.show();
    const int status = QApplication::exec();
    installMainQueueDriver(nullptr);
    return status;
}
