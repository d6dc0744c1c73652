#include "Platform/linux/DisplayLoss.h"

#include <QGuiApplication>
#include <QThread>
#include <X11/Xlib.h>
#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::function<void()>* gEndInOrder = nullptr;
QtMessageHandler gPreviousMessages = nullptr;
std::atomic<bool> gEnding{false};

bool onMainThread() {
    return qApp && QThread::currentThread() == qApp->thread();
}

// Only the first call runs the orderly end; one made from inside it (a lost connection met again while storing)
// ends the process where it is.
[[noreturn]] void endNow() {
    if (!gEnding.exchange(true) && gEndInOrder && *gEndInOrder)
        (*gEndInOrder)();
    std::fflush(nullptr);
    ::_exit(0);
}

bool toolkitConnectionBroken() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && xcb_connection_has_error(connection) != 0;
}

// The toolkit warns that its connection broke, then calls exit(): the warning is where the program still can end
// in order.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gPreviousMessages)
        gPreviousMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type != QtDebugMsg && type != QtInfoMsg && !gEnding.load() && onMainThread() && toolkitConnectionBroken())
        endNow();
}

// A display connection of the program's own (raw pointer motion) lost its server. Xlib exits once this returns, so
// it never returns: on the main thread the program ends here; on another thread it ends from the main thread,
// which loses its own connection to the same server, while this thread waits.
int onXlibConnectionLost(Display*) {
    if (onMainThread())
        endNow();
    for (;;)
        ::pause();
}

} // namespace

namespace DisplayLoss {

void install(std::function<void()> endInOrder) {
    gEndInOrder = new std::function<void()>(std::move(endInOrder));
    gPreviousMessages = qInstallMessageHandler(onMessage);
    XSetIOErrorHandler(onXlibConnectionLost);
}

} // namespace DisplayLoss
