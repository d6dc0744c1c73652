// The X selection reader on the threads it runs on in the program, against an owner that is another X client on a
// thread of this process: no child process is started after the first thread, so ThreadSanitizer follows all of it.

#include "Platform/linux/X11SelectionReader.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

// One server for the whole program, started before any thread is. A client stays connected throughout: the server
// resets once its last client has gone, and a test connecting meanwhile would find no server.
class XServer : public ::testing::Environment {
public:
    void SetUp() override {
        display = std::make_unique<XvfbDisplay>(640, 480);
        if (display->isRunning())
            keepsItUp = xcb_connect(display->name().c_str(), nullptr);
    }
    void TearDown() override {
        if (keepsItUp)
            xcb_disconnect(keepsItUp);
        keepsItUp = nullptr;
        display.reset();
    }
    static inline std::unique_ptr<XvfbDisplay> display;
    static inline xcb_connection_t* keepsItUp = nullptr;
};
[[maybe_unused]] ::testing::Environment* const kXServer = ::testing::AddGlobalTestEnvironment(new XServer);

// A program that copied: it owns CLIPBOARD on a connection and a thread of its own, and answers each target with
// its bytes, in INCR pieces of `piece` bytes when they are larger; a target without bytes is never answered.
class SelectionOwner final {
public:
    SelectionOwner(std::map<std::string, std::optional<std::string>> targets, size_t piece)
        : targets_(std::move(targets)), piece_(piece) {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom("CLIPBOARD");
        targetsAtom_ = atom("TARGETS");
        incr_ = atom("INCR");
        for (const auto& [name, bytes] : targets_)
            names_[atom(name)] = name;
        xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
        auto* reply = xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_),
                                                    nullptr);
        owns_ = reply && reply->owner == window_;
        std::free(reply);
        if (owns_)
            thread_ = std::thread([this] { run(); });
    }
    ~SelectionOwner() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(connection_);
    }
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    [[nodiscard]] bool owns() const { return owns_; }
    // How many requests for the target have come in.
    [[nodiscard]] int asked(const std::string& target) const {
        std::lock_guard lock(mutex_);
        const auto found = asked_.find(target);
        return found == asked_.end() ? 0 : found->second;
    }

private:
    struct Transfer {
        std::string bytes;
        size_t sent = 0;
        bool ended = false;
    };

    uint32_t atom(const std::string& name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.data()), nullptr);
        const uint32_t value = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    void notify(const xcb_selection_request_event_t& request, uint32_t property) {
        xcb_selection_notify_event_t event{};
        event.response_type = XCB_SELECTION_NOTIFY;
        event.time = request.time;
        event.requestor = request.requestor;
        event.selection = request.selection;
        event.target = request.target;
        event.property = property;
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char*>(&event));
    }

    void answer(const xcb_selection_request_event_t& request) {
        if (request.target == targetsAtom_) {
            std::vector<uint32_t> atoms{targetsAtom_};
            for (const auto& [value, name] : names_)
                atoms.push_back(value);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                32, uint32_t(atoms.size()), atoms.data());
            notify(request, request.property);
            return;
        }
        const auto name = names_.find(request.target);
        if (name == names_.end()) {
            notify(request, XCB_ATOM_NONE);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            ++asked_[name->second];
        }
        const std::optional<std::string>& bytes = targets_.at(name->second);
        if (!bytes)
            return;
        if (bytes->size() <= piece_) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                request.target, 8, uint32_t(bytes->size()), bytes->data());
        } else {
            // Told of the requestor's deletes, which ask for the next piece.
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
            const auto size = uint32_t(bytes->size());
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr_, 32, 1,
                                &size);
            transfers_[{request.requestor, request.property}] = Transfer{*bytes, 0, false};
            types_[{request.requestor, request.property}] = request.target;
        }
        notify(request, request.property);
    }

    void nextPiece(const xcb_property_notify_event_t& change) {
        const auto key = std::make_pair(change.window, change.atom);
        const auto found = transfers_.find(key);
        if (found == transfers_.end() || change.state != XCB_PROPERTY_DELETE)
            return;
        Transfer& transfer = found->second;
        if (transfer.ended) {
            transfers_.erase(found);
            return;
        }
        const size_t length = std::min(piece_, transfer.bytes.size() - transfer.sent);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, change.window, change.atom, types_[key], 8,
                            uint32_t(length), transfer.bytes.data() + transfer.sent);
        transfer.sent += length;
        // The empty piece after the last one ends the copy.
        transfer.ended = length == 0;
    }

    void run() {
        while (!stop_) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                if (xcb_connection_has_error(connection_))
                    return;
                pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
                (void)::poll(&descriptor, 1, 20);
                continue;
            }
            const uint8_t kind = event->response_type & 0x7f;
            if (kind == XCB_SELECTION_REQUEST)
                answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            else if (kind == XCB_PROPERTY_NOTIFY)
                nextPiece(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
            std::free(event);
            xcb_flush(connection_);
        }
    }

    const std::map<std::string, std::optional<std::string>> targets_;
    const size_t piece_;
    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
    uint32_t clipboard_ = 0;
    uint32_t targetsAtom_ = 0;
    uint32_t incr_ = 0;
    std::map<uint32_t, std::string> names_;
    bool owns_ = false;
    // The owner's thread alone.
    std::map<std::pair<uint32_t, uint32_t>, Transfer> transfers_;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> types_;
    mutable std::mutex mutex_;
    std::map<std::string, int> asked_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string large(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7) % 26);
    return bytes;
}

class X11SelectionReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(XServer::display && XServer::display->isRunning()) << "no Xvfb";
    }

    // Waits for a read that runs on another thread, as the program's reads do.
    template <class T> T answerOf(std::future<T>& reading) {
        EXPECT_TRUE(testLoop().runUntil(
            [&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return reading.get();
    }

    X11SelectionReader reader{XServer::display ? XServer::display->name() : std::string()};
    X11SelectionReader::Cancelled never = [] { return false; };
};

TEST_F(X11SelectionReaderTest, ReadsTheTargetsAndTheBytesOfACopyFromAnotherThread) {
    SelectionOwner owner({{"UTF8_STRING", "grüße"}, {"text/html", "<b>hi</b>"}}, 1 << 16);
    ASSERT_TRUE(owner.owns());
    auto targets = std::async(std::launch::async, [&] { return reader.targets(never); });
    const auto names = answerOf(targets);
    ASSERT_TRUE(names);
    EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
              (std::set<std::string>{"TARGETS", "UTF8_STRING", "text/html"}));
    auto text = std::async(std::launch::async, [&] { return reader.read("UTF8_STRING", never); });
    EXPECT_EQ(answerOf(text), "grüße");
    auto missing = std::async(std::launch::async, [&] { return reader.read("image/png", never); });
    EXPECT_EQ(answerOf(missing), std::nullopt);
}

// Two threads asking at once, one of them for a copy that comes in many pieces: each gets its own target whole.
TEST_F(X11SelectionReaderTest, ALargeCopyInPiecesAndAReadBesideItEachArriveWhole) {
    const std::string picture = large(600 * 1024);
    SelectionOwner owner({{"image/png", picture}, {"UTF8_STRING", "beside"}}, 16 * 1024);
    ASSERT_TRUE(owner.owns());
    auto pieces = std::async(std::launch::async, [&] { return reader.read("image/png", never); });
    auto beside = std::async(std::launch::async, [&] { return reader.read("UTF8_STRING", never); });
    const auto whole = answerOf(pieces);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), picture.size());
    EXPECT_TRUE(*whole == picture);
    EXPECT_EQ(answerOf(beside), "beside");
}

// An owner that never answers: the read ends when the program no longer wants it, or once the dispatch clock has
// gone past the wait, each moved by another thread; the next read is answered.
TEST_F(X11SelectionReaderTest, AReadOfASilentOwnerEndsWhenCancelledOrGivenUpAndTheNextOneIsAnswered) {
    SelectionOwner owner({{"UTF8_STRING", std::nullopt}, {"text/plain", "after"}}, 1 << 16);
    ASSERT_TRUE(owner.owns());
    std::atomic<bool> unwanted{false};
    auto cancelled = std::async(std::launch::async, [&] {
        return reader.read("UTF8_STRING", [&] { return unwanted.load(); });
    });
    ASSERT_TRUE(testLoop().runUntil([&] { return owner.asked("UTF8_STRING") == 1; }));
    unwanted = true;
    EXPECT_EQ(answerOf(cancelled), std::nullopt);

    auto givenUp = std::async(std::launch::async, [&] { return reader.read("UTF8_STRING", never); });
    ASSERT_TRUE(testLoop().runUntil([&] { return owner.asked("UTF8_STRING") == 2; }));
    EXPECT_EQ(givenUp.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    testLoop().manualClock().advance(X11SelectionReader::kGiveUpAfter);
    EXPECT_EQ(answerOf(givenUp), std::nullopt);

    auto after = std::async(std::launch::async, [&] { return reader.read("text/plain", never); });
    EXPECT_EQ(answerOf(after), "after");
}

} // namespace
