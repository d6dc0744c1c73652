#include "Platform/linux/X11SelectionReader.h"

#include "Platform/Clock.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <xcb/xcb.h>
// Last: its macros clash with names above.
#include <X11/Xlib.h>

namespace {

constexpr char kProperty[] = "VELKOR_CLIPBOARD_READ";
// How long one wait for the server sleeps before it looks at the clock and the cancellation again.
constexpr int kWaitSliceMs = 20;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

uint8_t kindOf(const xcb_generic_event_t* event) {
    return event->response_type & 0x7f;
}

} // namespace

X11SelectionReader::X11SelectionReader(std::string display) : display_(std::move(display)) {}

X11SelectionReader::~X11SelectionReader() {
    if (connection_)
        xcb_disconnect(connection_);
}

uint32_t X11SelectionReader::atom(std::string_view name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

bool X11SelectionReader::connect() {
    if (connection_ && xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        window_ = 0;
    }
    if (!connection_) {
        int screenNumber = 0;
        connection_ = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
        if (xcb_connection_has_error(connection_))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return false;
        root_ = screens.data->root;
        clipboard_ = atom("CLIPBOARD");
        property_ = atom(kProperty);
        incr_ = atom("INCR");
    }
    if (window_ == 0) {
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    return clipboard_ != XCB_ATOM_NONE && property_ != XCB_ATOM_NONE && incr_ != XCB_ATOM_NONE;
}

std::optional<std::string> X11SelectionReader::convert(uint32_t target, uint32_t& type, const Cancelled& cancelled) {
    double lastProgress = Clock::current().now();
    // The next event of the connection; nothing once the owner stayed silent too long or the reader is no longer
    // wanted.
    auto next = [&]() -> Reply<xcb_generic_event_t> {
        for (;;) {
            if (auto* event = xcb_poll_for_event(connection_))
                return Reply<xcb_generic_event_t>(event);
            if (xcb_connection_has_error(connection_) || (cancelled && cancelled()) ||
                Clock::current().now() - lastProgress >= kGiveUpAfter)
                return nullptr;
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            (void)::poll(&descriptor, 1, kWaitSliceMs);
        }
    };
    auto takeProperty = [&](uint32_t& valueType) -> std::optional<std::string> {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr));
        if (!reply)
            return std::nullopt;
        valueType = reply->type;
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        return std::string(bytes, size_t(xcb_get_property_value_length(reply.get())));
    };

    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    uint32_t answered = XCB_ATOM_NONE;
    for (;;) {
        auto event = next();
        if (!event)
            return std::nullopt;
        if (kindOf(event.get()) != XCB_SELECTION_NOTIFY)
            continue;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify->requestor == window_ && notify->selection == clipboard_) {
            answered = notify->property;
            break;
        }
    }
    if (answered == XCB_ATOM_NONE)
        return std::nullopt;
    auto value = takeProperty(type);
    if (!value || type != incr_)
        return value;
    // Pieces: each one is put on the property after the last was taken (the delete above started it); an empty
    // piece ends the copy.
    std::string whole;
    lastProgress = Clock::current().now();
    for (;;) {
        auto event = next();
        if (!event)
            return std::nullopt;
        if (kindOf(event.get()) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (change->window != window_ || change->atom != property_ || change->state != XCB_PROPERTY_NEW_VALUE)
            continue;
        auto piece = takeProperty(type);
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            return whole;
        whole += *piece;
        lastProgress = Clock::current().now();
    }
}

std::optional<std::string> X11SelectionReader::read(std::string_view target, const Cancelled& cancelled) {
    std::lock_guard lock(mutex_);
    if (!connect())
        return std::nullopt;
    uint32_t type = XCB_ATOM_NONE;
    auto value = convert(atom(target), type, cancelled);
    if (!value && window_ != 0) {
        // An owner left behind may still put pieces on the old window: the next read takes a new one.
        xcb_destroy_window(connection_, window_);
        window_ = 0;
        xcb_flush(connection_);
    }
    return value;
}

std::optional<std::vector<std::string>> X11SelectionReader::targets(const Cancelled& cancelled) {
    const auto value = read("TARGETS", cancelled);
    if (!value)
        return std::nullopt;
    std::lock_guard lock(mutex_);
    std::vector<uint32_t> atoms(value->size() / 4);
    std::memcpy(atoms.data(), value->data(), atoms.size() * 4);
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(atoms.size());
    for (uint32_t each : atoms)
        cookies.push_back(xcb_get_atom_name(connection_, each));
    std::vector<std::string> names;
    for (auto cookie : cookies) {
        Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(connection_, cookie, nullptr));
        if (reply)
            names.emplace_back(xcb_get_atom_name_name(reply.get()), size_t(xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

std::string X11SelectionReader::displayName(void* xlibDisplay) {
    const char* name = xlibDisplay ? DisplayString(static_cast<Display*>(xlibDisplay)) : nullptr;
    return name ? std::string(name) : std::string();
}
