/*
 * Stores each list of transfer records as one JSON array, renaming keys to snake case on the way
 * in and back on the way out. A save is a read, merge and write under lock_, which also covers the
 * cache of open stores. Background saves go through a map of waiting writes with its own lock,
 * pendingLock_, and one job on the queue per waiting store. A read first lets the queue finish and
 * only then takes lock_.
 */
#include "Common/Storage/FileTransferStoreManager.h"

#include "Common/Log/Log.h"
#include "Common/Storage/JSONKeyStrategy.h"
#include "Common/Storage/UserManager.h"

#include <cstdio>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <utility>

namespace {

// The iterative parser keeps its state on the heap, so deeply nested text cannot exhaust the
// thread's call stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

std::optional<std::string> write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer refuses what JSON cannot hold (a NaN or infinite number).
    if (!value.Accept(writer))
        return std::nullopt;
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

FileTransferStoreManager::FileTransferStoreManager(KeyValueStore::Opener opener, UserIDProvider currentUserID)
    : opener_(std::move(opener)), currentUserID_(std::move(currentUserID)) {}

// The shared manager is never deleted, so its destructor does not flush the queue at exit;
// waitForWrites has to do that.
FileTransferStoreManager& FileTransferStoreManager::shared() {
    static auto* manager = new FileTransferStoreManager([](const std::string& id) { return KeyValueStore::open(id); },
                                                        [] { return UserManager::shared().userID.get(); });
    return *manager;
}

std::string FileTransferStoreManager::storeID(const std::optional<std::string>& uid,
                                              const std::string& deviceID) const {
    return "fileTransferMap_" + userOf(uid) + "_" + deviceID;
}

// The signed-in user is asked for on each call without a uid, so two such calls can name different
// stores if the user changes between them.
std::string FileTransferStoreManager::userOf(const std::optional<std::string>& uid) const {
    if (uid)
        return *uid;
    return currentUserID_ ? currentUserID_().value_or("0") : "0";
}

// The caller must hold lock_, as the cache is read and changed here without locking. A failed open
// is not cached, so the next call tries again.
std::shared_ptr<KeyValueStore> FileTransferStoreManager::store(const std::optional<std::string>& uid,
                                                               const std::string& deviceID) {
    const std::string id = storeID(uid, deviceID);
    if (auto it = storeCache_.find(id); it != storeCache_.end())
        return it->second;
    auto opened = opener_ ? opener_(id) : nullptr;
    if (!opened) {
        std::printf("fileTransferMap store cannot be opened for user %s\n", userOf(uid).c_str());
        std::fflush(stdout);
        Log::error("文件存储错误 - the store " + id + " cannot be opened");
        return nullptr;
    }
    storeCache_[id] = opened;
    return opened;
}

void FileTransferStoreManager::saveRecords(const std::vector<std::string>& records,
                                           const std::optional<std::string>& uid, const std::string& deviceID,
                                           const RecordReader& reader) {
    std::lock_guard lock(lock_);
    auto kv = store(uid, deviceID);
    if (!kv)
        return;

    rapidjson::Document list(rapidjson::kArrayType);
    auto& allocator = list.GetAllocator();
    for (const auto& text : records) {
        // The record is parsed into the list's allocator, so its values and renamed keys share a
        // pool that lives as long as the list.
        rapidjson::Document record(&allocator);
        if (record.Parse<kParseFlags>(text.data(), text.size()).HasParseError() ||
            !JSONKeyStrategy::convertToSnakeCase(record, allocator)) {
            // Returning here comes before any write to the store, so the list stored earlier stays
            // as it was.
            logUnwritten("a record of " + storeID(uid, deviceID) + " is not a JSON object that can be stored");
            return;
        }
        list.PushBack(rapidjson::Value(record, allocator), allocator);
    }

    // Records this program cannot read stay behind the new ones, in their stored form.
    if (auto stored = kv->data(storeKey)) {
        rapidjson::Document old;
        if (!old.Parse<kParseFlags>(stored->data(), stored->size()).HasParseError() && old.IsArray()) {
            for (auto& element : old.GetArray()) {
                // The trial conversion works on a copy because it renames keys in place, while a
                // record that is kept must go back in its stored form.
                rapidjson::Document camel;
                camel.CopyFrom(element, camel.GetAllocator());
                bool readable = JSONKeyStrategy::convertFromSnakeCase(camel, camel.GetAllocator());
                auto text = readable ? write(camel) : std::nullopt;
                // Kept when it cannot be converted, written or read. Readable old records are
                // dropped, since the new list replaces them: with A and an unreadable X stored,
                // saving C leaves C, X.
                if (!text || reader(*text))
                    list.PushBack(rapidjson::Value(element, allocator), allocator);
            }
        }
    }

    auto encoded = write(list);
    if (!encoded) {
        logUnwritten("the list of " + storeID(uid, deviceID) + " cannot be written as JSON");
        return;
    }
    if (!kv->setData(storeKey, *encoded))
        Log::error("The transfer records of " + storeID(uid, deviceID) + " could not be written");
}

void FileTransferStoreManager::logUnwritten(const std::string& why) {
    Log::error("文件存储错误 - the transfer list is not stored: " + why);
}

void FileTransferStoreManager::queueWrite(const std::string& id, std::function<void()> write) {
    // Declared outside the locked block so that a replaced write, which may own a very large list,
    // is destroyed after the lock is released.
    std::function<void()> replaced;
    {
        std::lock_guard lock(pendingLock_);
        // Only the first write waiting for a store queues a job; later ones just swap the entry.
        // Three saves made before the job runs lead to one write, that of the third list.
        auto [entry, added] = pendingWrites_.try_emplace(id);
        replaced = std::exchange(entry->second, std::move(write));
        if (!added)
            return;
    }
    writer_.async([this, id] {
        std::function<void()> latest;
        {
            std::lock_guard lock(pendingLock_);
            const auto found = pendingWrites_.find(id);
            if (found == pendingWrites_.end())
                return;
            // The entry is taken out before the write runs, so a save arriving meanwhile queues a
            // new job. The write runs without pendingLock_, so callers can queue more without
            // waiting for it.
            latest = std::move(found->second);
            pendingWrites_.erase(found);
        }
        if (latest)
            latest();
    });
}

void FileTransferStoreManager::waitForWrites() {
    writer_.sync([] {});
}

void FileTransferStoreManager::readRecords(const std::optional<std::string>& uid, const std::string& deviceID,
                                           const RecordReader& reader) {
    // Must come before lock_ is taken: the queued writes need that lock themselves, and waiting
    // for them while holding it would deadlock.
    waitForWrites();
    std::lock_guard lock(lock_);
    auto kv = store(uid, deviceID);
    if (!kv)
        return;
    auto stored = kv->data(storeKey);
    if (!stored)
        return;
    rapidjson::Document list;
    if (list.Parse<kParseFlags>(stored->data(), stored->size()).HasParseError()) {
        Log::error(std::string("文件存储错误 - ") + rapidjson::GetParseError_En(list.GetParseError()));
        return;
    }
    if (!list.IsArray()) {
        Log::error("文件存储错误 - the stored transfer list is not an array");
        return;
    }
    // The reader is called with lock_ held, so it must not save or read through this manager.
    // Renaming changes only the parsed copy, not the stored text.
    for (auto& element : list.GetArray()) {
        std::optional<std::string> failure;
        if (!JSONKeyStrategy::convertFromSnakeCase(element, list.GetAllocator()))
            failure = "the record nests too deeply";
        else if (auto text = write(element))
            failure = reader(*text);
        else
            failure = "the record cannot be written as JSON";
        if (failure)
            Log::error("文件存储错误 - " + *failure);
    }
}
