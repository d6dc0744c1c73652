/*
 * Lets tests run the Pindle library with no network and with fakes in place of the platform's
 * stores. Fixture installs the fakes before each test and removes them afterwards. Requests that
 * reach FakeTransport are recorded there and answered from a script, each reply arriving through
 * the queue the caller passed in. Tests read the uploads back through requests(), eventsOf() and
 * text(), and use tick() to move the clock and let both the request queue and the main queue catch
 * up.
 */
#pragma once

#include "Common/Tools/JsonValue.h"
#include "Pindle/Base/DeviceInfo.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Core/CrashMonitor.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/Bundle.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Keychain.h"
#include "Platform/Locale.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <zlib.h>

namespace PindleTest {

// Answers with the next scripted result (200 and an empty object when the script is empty); while held, replies
// wait for release().
class FakeTransport final : public Pindle::Transport {
public:
    void send(Pindle::Request request, DispatchQueue& queue, Completion completion) override {
        // The lock covers the whole call, so recording a request, taking its scripted result and
        // choosing between holding and delivering form one step for threads that send at once.
        std::unique_lock lock(mutex_);
        // Recorded before any reply goes out, so count() and requests() include requests whose
        // replies are still held.
        requests_.push_back(request);
        Pindle::TransportResult result{std::in_place_type<Pindle::Response>, 200, "{}"};
        if (!script_.empty()) {
            result = std::move(script_.front());
            script_.pop_front();
        }
        // The result is fixed here, at send time, even if the reply is held. The queue is captured
        // by reference, so it has to outlive a held reply.
        auto deliver = [&queue, completion = std::move(completion), result = std::move(result)] {
            queue.async([completion, result] { completion(result); });
        };
        if (held_)
            waiting_.push_back(std::move(deliver));
        else
            deliver();
    }

    // Scripts the result of one later send, in the order of the calls. After a single reply(500),
    // the first send gets 500 and the second falls back to 200.
    void reply(int status, std::string body = "{}") {
        std::lock_guard lock(mutex_);
        script_.emplace_back(std::in_place_type<Pindle::Response>, status, std::move(body));
    }
    // Scripts a send that ends in an Error instead of a Response, so the completion sees a failed
    // connection and no status code.
    void fail() {
        std::lock_guard lock(mutex_);
        script_.emplace_back(std::in_place_type<Error>, "HTTPClientError", 2, "could not connect");
    }
    // Affects sends made from now on; they still use up script entries while their replies wait.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Clears the flag and takes the waiting replies under the lock, then posts them after letting
    // it go, so posting does not keep other callers of send() blocked.
    void release() {
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard lock(mutex_);
            held_ = false;
            waiting.swap(waiting_);
        }
        for (auto& deliver : waiting)
            deliver();
    }
    [[nodiscard]] std::vector<Pindle::Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    [[nodiscard]] size_t count() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Pindle::Request> requests_;
    std::deque<Pindle::TransportResult> script_;
    bool held_ = false;
    std::vector<std::function<void()>> waiting_;
};

// Decompresses one gzip stream, and returns an empty string for damaged, truncated or empty input,
// so a caller can't tell these from a stream that held no data.
inline std::string gunzip(const std::string& data) {
    z_stream stream{};
    // In zlib, 31 means the largest window (15) plus 16, which makes inflate expect a gzip header
    // and trailer.
    if (inflateInit2(&stream, 31) != Z_OK)
        return {};
    std::string output;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    // Each pass refills the same buffer: 40000 bytes of output arrive as 16384, 16384 and 7232.
    // Truncated input ends the loop too, because inflate reports an error code once it can make no
    // progress.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        output.append(buffer, sizeof(buffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? output : std::string();
}

// The events of an upload, decompressed and parsed.
inline JsonValue::Array eventsOf(const Pindle::Request& request) {
    // The presence of the header decides, not its value. A body that is absent, unparsable or not
    // an array gives an empty list.
    const std::string body =
        request.headers.count("X-Content-Encoding") ? gunzip(request.body.value_or("")) : request.body.value_or("");
    auto parsed = JsonValue::parse(body);
    if (!parsed.ok() || !parsed->array())
        return {};
    return *parsed->array();
}

// Gives the same marker for an absent key and for a member that is not a string, so a comparison
// in a test fails with readable output instead of dereferencing null.
inline std::string text(const JsonValue& object, const char* key) {
    const JsonValue* member = object.member(key);
    return member && member->string() ? *member->string() : std::string("<missing>");
}

// Waits on the request queue in several rounds, because a task that ran before one sync may have
// queued another task behind it. Work for the main queue is not run here.
inline void settle() {
    for (int i = 0; i < 4; ++i)
        Pindle::NetworkManager::requestQueue().sync([] {});
}

// A filled-in configuration for tests to adjust. FakeTransport only records requests, so nothing
// connects to the URL.
inline Pindle::ProjectConfig projectConfig() {
    Pindle::ProjectConfig config;
    config.project_name = "velkor-desktop";
    config.project_secret = "project-secret";
    config.vantor_auth_user = "auth-user";
    config.vantor_auth_token = "auth-token";
    config.vantor_url = "https://127.0.0.1:9443/analytics/upload";
    config.session_continue_interval = 30;
    return config;
}

// A fresh library around every test: its state, keychain, preferences, folders, bundle and transport.
class Fixture : public testing::Test {
protected:
    // The fakes below are members, so they exist before this body runs. The stores go in ahead of
    // resetForTesting(), so whatever the reset reads or writes lands in them.
    Fixture() {
        Paths::setRootForTesting(folder.path());
        Preferences::setStandard(preferences);
        Keychain::setShared(keychain);
        Bundle::setMain(std::make_shared<Bundle>(BundleInfo{"com.zentro.Velkor", "1.2.0", "45", "velkor", {}}));
        Pindle::Pindle::turnOffExceptionHandler();
        Pindle::Pindle::resetForTesting();
        Pindle::NetworkManagerBase::setTransport(transport);
        Pindle::DeviceInfo::setMainScreen(Pindle::MainScreen{1512, 982, 2});
        Locale::setCurrentForTesting(Locale{"en", "GB"});
    }
    ~Fixture() override {
        // Pending requests are worked off and the library is reset while the fakes are still
        // installed; removing the fakes first would let late work run without them.
        settle();
        Pindle::Pindle::resetForTesting();
        Pindle::NetworkManagerBase::setTransport(nullptr);
        Pindle::DeviceInfo::setMainScreen(std::nullopt);
        Locale::setCurrentForTesting(std::nullopt);
        Bundle::setMain(nullptr);
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
    }

    // Collects the library log on the main queue.
    void captureLog() {
        // The callback captures this fixture, and takes the mutex because lines may be added while
        // a test reads the log.
        Pindle::Pindle::appConfig()->setCustomLogger([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
    }
    std::vector<std::string> logLines() {
        // Drained before locking: the logger takes the same mutex, so draining under the lock
        // would block this thread on itself.
        testLoop().drain();
        std::lock_guard lock(logMutex);
        return log;
    }
    // Looks for the fragment within single lines, so text split over two log lines does not match.
    bool logged(std::string_view fragment) {
        for (const auto& line : logLines())
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    // Moves the clock and lets the queue and the main thread work through what fell due.
    void tick(double seconds) {
        testLoop().advance(seconds);
        settle();
        testLoop().drain();
        settle();
    }

    // Declared first and so destroyed last, after the fakes and the log.
    ScratchFolder folder;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    // Shared with the library, so a test can script replies and read requests on the same object
    // the library sends through.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::mutex logMutex;
    std::vector<std::string> log;
};

} // namespace PindleTest
