#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/KeyValueStore.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keeps the transfer list of each user and remote device across restarts, one key-value store per pair, so that
// transfers can resume after the window closed or the program restarted. Records reach it as JSON objects under
// their coding keys; it stores them as one array with every member name in snake case.
class FileTransferStoreManager final {
public:
    static constexpr std::string_view storeKey = "com.tolm.mac.fileTransfer.mmvk.key";

    using UserIDProvider = std::function<std::optional<std::string>()>;
    // Reads one record from its JSON text (coding keys); the failure's description when it cannot.
    using RecordReader = std::function<std::optional<std::string>(std::string_view record)>;

    // Stores are opened through `opener`; the signed-in user comes from `currentUserID`.
    FileTransferStoreManager(KeyValueStore::Opener opener, UserIDProvider currentUserID);
    FileTransferStoreManager(const FileTransferStoreManager&) = delete;
    FileTransferStoreManager& operator=(const FileTransferStoreManager&) = delete;

    // On the program's key-value stores and the signed-in user.
    static FileTransferStoreManager& shared();

    // "fileTransferMap_" + user id + "_" + device id; the user is `uid`, else the signed-in one, else "0".
    [[nodiscard]] std::string storeID(const std::optional<std::string>& uid, const std::string& deviceID) const;

    // Replaces the stored list with `records`, in their order. Stored records that `reader` cannot read (written
    // by another version, or damaged) are kept after them rather than lost. When a record cannot be encoded,
    // nothing is written.
    void saveRecords(const std::vector<std::string>& records, const std::optional<std::string>& uid,
                     const std::string& deviceID, const RecordReader& reader);
    // Hands every stored record to `reader` in order; a record it cannot read is logged and skipped alone.
    void readRecords(const std::optional<std::string>& uid, const std::string& deviceID, const RecordReader& reader);

    // The same for a record type with JSON coding (defined in FileTransferStoreManager+Models.h). A list with a
    // record that cannot be encoded is not written.
    template <class Model>
    void saveModels(const std::vector<Model>& models, const std::optional<std::string>& uid,
                    const std::string& deviceID);
    template <class Model>
    [[nodiscard]] std::vector<Model> getModels(const std::optional<std::string>& uid, const std::string& deviceID);

    // The same list encoded and written on the store's own queue; the caller only copies it (the user is taken
    // now). A newer list of the same store replaces one still waiting there, so the last list given is the one
    // stored. Reads wait for the writes asked before them. What the records share (by pointer) must not change
    // after they are given.
    template <class Model>
    void saveModelsInBackground(const std::vector<Model>& models, const std::optional<std::string>& uid,
                                const std::string& deviceID);
    // Waits for the writes asked so far: the program calls it before it ends.
    void waitForWrites();

    // Says in the log that a list was not stored, and why.
    static void logUnwritten(const std::string& why);

private:
    [[nodiscard]] std::string userOf(const std::optional<std::string>& uid) const;
    std::shared_ptr<KeyValueStore> store(const std::optional<std::string>& uid, const std::string& deviceID);
    // Queues the write of a store, or replaces the one of that store still waiting.
    void queueWrite(const std::string& id, std::function<void()> write);

    KeyValueStore::Opener opener_;
    UserIDProvider currentUserID_;
    std::mutex lock_;
    std::map<std::string, std::shared_ptr<KeyValueStore>> storeCache_;
    std::mutex pendingLock_;
    // By store: the write that waits on the queue.
    std::map<std::string, std::function<void()>> pendingWrites_;
    // Last: its end writes what is still queued, while the stores above are still there.
    DispatchQueue writer_{"com.velkor.fileTransfer.store"};
};
