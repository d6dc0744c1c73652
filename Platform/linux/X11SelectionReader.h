#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

// Reads the X11 CLIPBOARD selection on a connection of its own, so that a large copy (arriving in pieces) or an
// owner that never answers holds only the thread that reads, never the program's event loop. A read gives up when
// the owner sends nothing for `kGiveUpAfter` seconds of the dispatch clock, or as soon as `cancelled` says so.
// Blocking; any thread, one read at a time.
class X11SelectionReader final {
public:
    static constexpr double kGiveUpAfter = 5.0;
    using Cancelled = std::function<bool()>;

    // The display as Xlib names it (":0"); a connection that cannot be made reads nothing.
    explicit X11SelectionReader(std::string display);
    // The name of an Xlib display (the toolkit's), for a connection to the same server; empty for none.
    [[nodiscard]] static std::string displayName(void* xlibDisplay);
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    // The owner's targets by name; nothing when there is no owner, it refuses, or the read gave up.
    [[nodiscard]] std::optional<std::vector<std::string>> targets(const Cancelled& cancelled);
    // The owner's bytes of one target; nothing when it has none, refuses, or the read gave up.
    [[nodiscard]] std::optional<std::string> read(std::string_view target, const Cancelled& cancelled);

private:
    bool connect();
    uint32_t atom(std::string_view name);
    std::optional<std::string> convert(uint32_t target, uint32_t& type, const Cancelled& cancelled);

    std::string display_;
    std::mutex mutex_;
    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint32_t window_ = 0;
    uint32_t clipboard_ = 0;
    uint32_t property_ = 0;
    uint32_t incr_ = 0;
};
