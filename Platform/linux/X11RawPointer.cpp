#include "Platform/RawPointer.h"
#include "Platform/linux/X11InputBackends.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// Raw motion of every relative pointer, read on a thread with a display connection of its own. The thread is
// never joined from the main thread (a delta's handler may be waiting for the main thread): closing signals it
// and lets it end on its own.
class X11RawPointer final : public RawPointer {
public:
    ~X11RawPointer() override { close(); }

    bool open(DeltaHandler handler) override {
        if (state_)
            return false;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        int opcode = 0, event = 0, error = 0;
        // 2.2: raw motion arrives also while the pointer is grabbed (game mode holds it in the window).
        int major = 2, minor = 2;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
            XIQueryVersion(display, &major, &minor) != Success) {
            XCloseDisplay(display);
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            XCloseDisplay(display);
            return false;
        }
        XIEventMask mask;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawMotion);
        mask.deviceid = XIAllMasterDevices;
        mask.mask_len = sizeof bits;
        mask.mask = bits;
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
        XFlush(display);

        state_ = std::make_shared<State>();
        state_->handler = std::move(handler);
        state_->wakeRead = fds[0];
        state_->wakeWrite = fds[1];
        std::thread(run, state_, display, opcode).detach();
        return true;
    }

    void setListening(bool listening) override {
        if (state_)
            state_->listening.store(listening);
    }

    void close() override {
        if (!state_)
            return;
        state_->stopped.store(true);
        const char byte = 0;
        (void)!write(state_->wakeWrite, &byte, 1);
        state_.reset();
    }

private:
    struct State {
        DeltaHandler handler;
        std::atomic<bool> listening{false};
        std::atomic<bool> stopped{false};
        int wakeRead = -1;
        int wakeWrite = -1;
        ~State() {
            ::close(wakeRead);
            ::close(wakeWrite);
        }
    };

    static bool isRelative(Display* display, int deviceId, std::map<int, bool>& cache) {
        if (auto found = cache.find(deviceId); found != cache.end())
            return found->second;
        bool relative = false;
        int count = 0;
        if (XIDeviceInfo* info = XIQueryDevice(display, deviceId, &count)) {
            for (int i = 0; i < info->num_classes; ++i)
                if (info->classes[i]->type == XIValuatorClass) {
                    auto* valuator = reinterpret_cast<XIValuatorClassInfo*>(info->classes[i]);
                    if (valuator->number <= 1 && valuator->mode == XIModeRelative)
                        relative = true;
                }
            XIFreeDeviceInfo(info);
        }
        cache[deviceId] = relative;
        return relative;
    }

    static void run(std::shared_ptr<State> state, Display* display, int opcode) {
        std::map<int, bool> relativeDevices;
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {state->wakeRead, POLLIN, 0}};
        while (!state->stopped.load()) {
            if (!XPending(display) && poll(fds, 2, -1) < 0)
                continue;
            while (!state->stopped.load() && XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                XGenericEventCookie* cookie = &event.xcookie;
                if (cookie->type != GenericEvent || cookie->extension != opcode || !XGetEventData(display, cookie))
                    continue;
                if (cookie->evtype == XI_RawMotion && state->listening.load()) {
                    auto* raw = static_cast<XIRawEvent*>(cookie->data);
                    if (isRelative(display, raw->sourceid, relativeDevices)) {
                        const double* value = raw->raw_values;
                        for (int axis = 0; axis < raw->valuators.mask_len * 8 && axis < 2; ++axis) {
                            if (!XIMaskIsSet(raw->valuators.mask, axis))
                                continue;
                            const auto delta = static_cast<int64_t>(std::lround(*value++));
                            if (delta == 0)
                                continue;
                            // One call per axis value: X, then Y.
                            axis == 0 ? state->handler(delta, 0) : state->handler(0, delta);
                        }
                    }
                }
                XFreeEventData(display, cookie);
            }
        }
        XCloseDisplay(display);
    }

    std::shared_ptr<State> state_;
};

} // namespace

std::shared_ptr<RawPointer> X11InputBackends::makeRawPointer() {
    return std::make_shared<X11RawPointer>();
}
