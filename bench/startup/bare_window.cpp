// The yardstick of start-up: the least a Qt Widgets program does to put a window like the start window on screen.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("BareWindow");
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle("BareWindow");
    window.setFixedSize(440, 560);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Velkor"), 0, Qt::AlignCenter);
    window.show();
    return QApplication::exec();
}
