#include "Platform/linux/PowerEvents_linux.h"

#include <QDBusConnection>
#include <QObject>

// Qt delivers bus signals on the thread the receiver lives in, the main thread here.
class LinuxPowerEvents::Receiver final : public QObject {
    Q_OBJECT
public:
    explicit Receiver(Handler handler) : handler_(std::move(handler)) {
        connected_ = QDBusConnection::systemBus().connect("org.freedesktop.login1", "/org/freedesktop/login1",
                                                          "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                                                          SLOT(prepareForSleep(bool)));
    }
    ~Receiver() override {
        if (connected_)
            QDBusConnection::systemBus().disconnect("org.freedesktop.login1", "/org/freedesktop/login1",
                                                    "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                                                    SLOT(prepareForSleep(bool)));
    }

public slots:
    void prepareForSleep(bool start) {
        if (handler_)
            handler_(start ? Event::willSleep : Event::didWake);
    }

private:
    Handler handler_;
    bool connected_ = false;
};

LinuxPowerEvents::LinuxPowerEvents() = default;
LinuxPowerEvents::~LinuxPowerEvents() = default;

void LinuxPowerEvents::start(Handler handler) {
    receiver_ = std::make_unique<Receiver>(std::move(handler));
}

void LinuxPowerEvents::cancel() {
    receiver_.reset();
}

#include "PowerEvents_linux.moc"
