/*
 * Collects events in memory, uploads them in batches and keeps a crash copy ready, with the
 * request queue serialising the work on the list. A timer tick on the main queue calls postEvents,
 * which queues an uploadRun or, without a project configuration, asks for one first. When the list
 * or the delivery results change, the fault snapshot is prepared again, so a crash hook only has
 * to write it. Files left by an earlier run are posted after creation and deleted only once
 * delivered. Queued tasks and timers hold weak references, so they do not keep the manager alive.
 */
#include "Pindle/Core/EventManager.h"

#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Base/PindleLog.h"
#include "Pindle/Base/ProjectConfig.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/Bundle.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/PrivateFile.h"
#include "Platform/Timer.h"

#include <algorithm>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace Pindle {

namespace {

// Run-loop timers fire no faster than this, whatever interval they were given.
constexpr double kShortestInterval = 0.0001;

// The events that can be written, as one JSON array; one that cannot (a number that is not finite) is left out
// rather than costing the others.
std::string encodeEach(const std::vector<std::shared_ptr<PindleEvent>>& events) {
    std::string text = "[";
    for (const auto& event : events) {
        auto one = encodeEvents({event}, false);
        if (!one)
            continue;
        // Testing the length rather than an index keeps the commas right when leading events were
        // skipped: the text is still just "[" then.
        if (text.size() > 1)
            text += ',';
        // Drops the brackets around the one-event array: of [{"a":1}], 9 characters long, the 7
        // characters from position 1 are taken, which is {"a":1}.
        text.append(*one, 1, one->size() - 2);
    }
    text += ']';
    return text;
}

// Files never hold the project secret: it is put back into every event just before the upload, with the
// project's name where the event was written before the project was known.
std::string withCurrentProject(const std::string& bytes) {
    rapidjson::Document document;
    document.Parse(bytes.data(), bytes.size());
    // Bytes that are not a JSON array are returned as they came, and the caller posts them
    // unchanged.
    if (document.HasParseError() || !document.IsArray())
        return bytes;
    auto project = Pindle::projectConfig();
    const std::string secret = project ? project->project_secret : std::string();
    auto& allocator = document.GetAllocator();
    for (auto& element : document.GetArray()) {
        if (!element.IsObject())
            continue;
        auto name = element.FindMember("project");
        // A name that is already there stays, so events written under another project keep it;
        // only a missing, empty or non-string name is replaced.
        if (project && (name == element.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0)) {
            element.RemoveMember("project");
            element.AddMember("project",
                              rapidjson::Value(project->project_name.c_str(),
                                               static_cast<rapidjson::SizeType>(project->project_name.size()),
                                               allocator),
                              allocator);
        }
        // AddMember does not look for an existing key, so the old member has to go first or the
        // object would carry the key twice.
        element.RemoveMember("secret");
        element.AddMember("secret",
                          rapidjson::Value(secret.c_str(), static_cast<rapidjson::SizeType>(secret.size()), allocator),
                          allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Only a read error counts here. An empty file sets the fail bit on the output stream, but
    // still yields an empty string rather than no value.
    if (in.bad())
        return std::nullopt;
    return text.str();
}

} // namespace

std::shared_ptr<EventManager> EventManager::create() {
    // The constructor is private, which rules out make_shared. Ownership by a shared_ptr is
    // required, because the other methods call weak_from_this().
    std::shared_ptr<EventManager> manager(new EventManager());
    CrashMonitor::shared().addDelegate(manager);
    (void)PrivateFile::createFolder(cacheDirectoryURL());
    // Set before the manager is handed out, so the first addEvents task finds the flag raised and
    // does not start a second timer.
    manager->timerRunning_ = true;
    std::weak_ptr<EventManager> weak = manager;
    manager->timer_ =
        std::make_unique<Timer>(std::max(Pindle::appConfig()->uploadTimeInterval(), kShortestInterval), true, [weak] {
            if (auto self = weak.lock())
                self->postEvents();
        });
    // Queued before the caller has the manager, so the folder is listed ahead of later
    // request-queue work. A file written by persistCurrentEvents in this run is therefore not
    // picked up and sent as an old one.
    NetworkManager::requestQueue().async([weak] {
        if (auto self = weak.lock())
            self->pushCachedEvents();
    });
    return manager;
}

EventManager::~EventManager() = default;

void EventManager::addEvents(std::vector<std::shared_ptr<PindleEvent>> events) {
    std::weak_ptr<EventManager> weak = weak_from_this();
    NetworkManager::requestQueue().async([weak, events = std::move(events)] {
        auto self = weak.lock();
        if (!self)
            return;
        self->allEvents_.insert(self->allEvents_.end(), events.begin(), events.end());
        // The flag is raised here on the request queue, before the main queue has made the timer,
        // so several addEvents calls in a row ask for only one.
        if (!self->timerRunning_) {
            self->timerRunning_ = true;
            self->startTimer();
        }
        self->updateSnapshot();
    });
}

void EventManager::startTimer() {
    std::weak_ptr<EventManager> weak = weak_from_this();
    // Starting and stopping both go through the main queue, so they take effect in the order in
    // which the request queue decided them. The interval is read again at each start.
    DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        const double interval = std::max(Pindle::appConfig()->uploadTimeInterval(), kShortestInterval);
        self->timer_ = std::make_unique<Timer>(interval, true, [weak] {
            if (auto owner = weak.lock())
                owner->postEvents();
        });
    });
}

void EventManager::stopTimer() {
    std::weak_ptr<EventManager> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        if (auto self = weak.lock())
            self->timer_.reset();
    });
}

void EventManager::postEvents() {
    // Without a configuration this tick uploads nothing; the events stay in the list for a later
    // one.
    if (Pindle::projectConfig()) {
        std::weak_ptr<EventManager> weak = weak_from_this();
        NetworkManager::requestQueue().async([weak] {
            if (auto self = weak.lock())
                self->uploadRun();
        });
        return;
    }
    // exchange returns the old value, so only the tick that raises the flag sends a request; ticks
    // that find it raised do nothing.
    if (!Pindle::status().isRequestingProjectConfig.exchange(true))
        NetworkManager::getConfig(false, Pindle::appConfig()->appKey(), Pindle::handleProjectConfig);
}

void EventManager::uploadRun() {
    // Delivered events leave the list here, at the run after their upload, and not in the upload's
    // completion.
    std::erase_if(allEvents_, [](const auto& event) { return event->status.load() == PushStatus::success; });
    // Events still in flight keep the list filled, so the timer goes on until their result is
    // known and a failed batch gets its next try.
    if (allEvents_.empty()) {
        timerRunning_ = false;
        stopTimer();
        updateSnapshot();
        return;
    }
    std::vector<std::shared_ptr<PindleEvent>> selected;
    for (const auto& event : allEvents_) {
        const PushStatus status = event->status.load();
        // Events marked doing belong to an upload that has not been answered. Passing them over
        // keeps a tick during a slow upload from sending them twice.
        if (status == PushStatus::tobe || status == PushStatus::failure) {
            event->status.store(PushStatus::doing);
            selected.push_back(event);
        }
    }
    auto bytes = encodeEvents(selected);
    if (!bytes) {
        // Left at doing, these events would not be selected by a later run.
        for (const auto& event : selected)
            event->status.store(PushStatus::failure);
        // An event that can never be written would fail every later batch with it: it goes, the others stay.
        std::erase_if(allEvents_, [](const auto& event) {
            if (encodeEvents({event}, false))
                return false;
            pindleLog("[Event][" + event->name() + "] cannot be encoded, dropped");
            return true;
        });
        updateSnapshot();
        return;
    }
    updateSnapshot();
    std::weak_ptr<EventManager> weak = weak_from_this();
    // The selected events are captured by shared pointer, so their statuses are set even if the
    // manager is gone. After a status of 200 they become success and the next run erases them;
    // after 500 they become failure and the next run selects them again. Refreshing the snapshot
    // keeps delivered events out of what a fault would write.
    NetworkManager::post(std::move(*bytes), NetworkManager::requestQueue(), [weak, selected](bool delivered) {
        for (const auto& event : selected)
            event->status.store(delivered ? PushStatus::success : PushStatus::failure);
        if (auto self = weak.lock())
            self->updateSnapshot();
    });
}

void EventManager::pushCachedEvents() {
    std::vector<fs::path> files;
    std::error_code error;
    // Errors come back through the error code instead of an exception and end the loop, so a
    // missing folder leads to the message below.
    for (fs::directory_iterator it(cacheDirectoryURL(), error), end; !error && it != end; it.increment(error)) {
        // Names with a leading dot are files still being written.
        if (!it->path().filename().string().starts_with("."))
            files.push_back(it->path());
    }
    if (error) {
        pindleLog(error.message(), std::source_location::current());
        pindleLog("[CachedEvents] No cached events to re-push");
        return;
    }
    if (files.empty()) {
        pindleLog("[CachedEvents] No cached events to re-push");
        return;
    }
    pindleLog("[CachedEvents] Got " + std::to_string(files.size()) + " cached files\xEF\xBC\x8Cstart re-pushing...");
    for (const auto& file : files) {
        // A file that cannot be read is left in place, and the others are still sent.
        auto bytes = readFile(file);
        if (!bytes)
            continue;
        // Deleted only on delivery: after a failed upload the file stays on disk and can be sent
        // at a later start.
        NetworkManager::post(withCurrentProject(*bytes), NetworkManager::requestQueue(), [file](bool delivered) {
            if (delivered)
                removeFileIfExist(file);
        });
    }
}

// Events in flight count as undelivered, because their upload can still fail; only a confirmed
// success leaves them out.
std::vector<std::shared_ptr<PindleEvent>> EventManager::undelivered() const {
    std::vector<std::shared_ptr<PindleEvent>> events;
    for (const auto& event : allEvents_)
        if (event->status.load() != PushStatus::success)
            events.push_back(event);
    return events;
}

void EventManager::updateSnapshot() {
    if (allEvents_.empty()) {
        snapshot_.clear();
        return;
    }
    // Encoding and naming the file allocate memory, which a signal handler must not do, so both
    // are done here ahead of time and persistFromFault is left with the write.
    snapshot_.prepare(cacheDirectoryURL() / newUUID(), encodeEach(undelivered()));
}

void EventManager::persistCurrentEvents() {
    // Waits for the block, so the write has been attempted by the time the caller goes on to quit.
    NetworkManager::requestQueue().sync([this] {
        if (allEvents_.empty())
            return;
        const auto events = undelivered();
        const std::string bytes = encodeEach(events);
        pindleLog("[persist]: " + std::to_string(events.size()));
        const fs::path file = cacheDirectoryURL() / newUUID();
        if (!PrivateFile::write(file, bytes))
            pindleLog("[persist] cannot write " + file.string());
        // A fault after this point rewrites the same file rather than adding a second copy of the events.
        snapshot_.prepare(file, bytes);
        pindleLog("persistCurrentEvents done");
    });
}

void EventManager::persistFromFault() noexcept {
    (void)snapshot_.write();
}

// The number can include delivered events that the next uploadRun has yet to erase.
size_t EventManager::pendingCount() {
    return NetworkManager::requestQueue().sync([this] { return allEvents_.size(); });
}

fs::path EventManager::cacheDirectoryURL() {
    // An empty identifier would add no level to the path and put PindleLogs directly under
    // Application Support.
    std::string identifier = Bundle::main()->bundleIdentifier();
    if (identifier.empty())
        identifier = "no_bundle_id";
    return Paths::applicationSupport() / identifier / "PindleLogs";
}

void EventManager::removeOldLogsFileDirIfNeeded() {
    const fs::path folder = Paths::documents() / "PindleLogs";
    std::error_code error;
    if (!fs::exists(folder, error))
        return;
    // is_empty also returns false when it fails, so the error is tested with it; a failure then
    // reaches the last message instead of being reported as a folder with content.
    const bool empty = fs::is_empty(folder, error);
    if (!error && !empty) {
        pindleLog("[EventManager][removeOldLogsFileDirIfNeeded] old folder is not empty, kept for now");
        return;
    }
    // remove takes a folder only when it is empty, so a file that appears after the test above
    // makes it fail and is not lost.
    if (!error && fs::remove(folder, error))
        pindleLog("[EventManager][removeOldLogsFileDirIfNeeded] old folder deleted");
    if (error)
        pindleLog("[EventManager][removeOldLogsFileDirIfNeeded] ERROR " + error.message());
}

void EventManager::removeFileIfExist(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error))
        return;
    if (!fs::remove(file, error))
        pindleLog("[EventManager] cannot delete " + file.filename().string() + ": " + error.message());
}

} // namespace Pindle
