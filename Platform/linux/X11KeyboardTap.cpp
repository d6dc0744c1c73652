#include "Platform/KeyboardTap.h"
#include "Platform/linux/X11InputBackends.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* qtConnection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Grabs the keyboard for the focused window on Qt's own connection, so the grabbed keys still arrive as the
// window's key events while the window manager no longer sees them. The grab belongs to one window: released when
// focus leaves it, and moved to the newly focused window when that window asks, whichever of the window's activation
// and the toolkit's focus signal comes first.
class X11KeyboardTap final : public KeyboardTap {
public:
    ~X11KeyboardTap() override { disable(); }

    bool create() override { return qtConnection() != nullptr; }

    bool enable() override {
        auto* connection = qtConnection();
        QWindow* window = QGuiApplication::focusWindow();
        if (!connection || !window)
            return false;
        if (enabled_ && grabbed_ == window)
            return true;
        // A grab this client holds for another window is replaced by this one.
        auto cookie = xcb_grab_keyboard(connection, 1, static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection, cookie, nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        if (!grabbed) {
            disable();
            return false;
        }
        grabbed_ = window;
        if (!enabled_) {
            enabled_ = true;
            focusConnection_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [this](QWindow* now) {
                if (now != grabbed_)
                    disable();
            });
        }
        return true;
    }

    void disable() override {
        if (!enabled_)
            return;
        enabled_ = false;
        grabbed_ = nullptr;
        QObject::disconnect(focusConnection_);
        if (auto* connection = qtConnection()) {
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
    }

    // Only a grab for the window that has the focus now counts: one left from the window before does not carry
    // this window's keys.
    bool isEnabled() const override { return enabled_ && grabbed_ == QGuiApplication::focusWindow(); }
    // The X server has no permission prompt for a grab.
    void requestPermission() override {}

    std::optional<bool> capsLockOn() const override {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        Display* display = x11 ? x11->display() : nullptr;
        XkbStateRec state;
        if (!display || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
            return std::nullopt;
        return (state.locked_mods & LockMask) != 0;
    }

private:
    bool enabled_ = false;
    QPointer<QWindow> grabbed_;
    QMetaObject::Connection focusConnection_;
};

} // namespace

std::shared_ptr<KeyboardTap> X11InputBackends::makeKeyboardTap() {
    return std::make_shared<X11KeyboardTap>();
}
