/*
 * Bridges typed transfer models and the store's JSON texts. Saving encodes the whole list first
 * and passes the texts on together with a check that can tell which records already stored still
 * read as the same model. Loading decodes the stored records one at a time. The background variant
 * does the same work as the direct save, but on the store's queue and from its own copy of the
 * list.
 */
#pragma once

#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FileTransferStoreRecords {

// Names and paths hold whatever bytes the file system gave: the store keeps them all.
constexpr auto kTextBytes = json::TextBytes::kept;

// The records of a list, or nothing (logged) when one of them cannot be written.
template <class Model> std::optional<std::vector<std::string>> encoded(const std::vector<Model>& models) {
    std::vector<std::string> records;
    records.reserve(models.size());
    for (const auto& model : models) {
        auto text = json::encode(model, kTextBytes);
        if (!text) {
            // One failing model gives up the whole list, so a partial list never replaces the
            // stored one.
            FileTransferStoreManager::logUnwritten(text.error().description());
            return std::nullopt;
        }
        records.push_back(std::move(text.value()));
    }
    return records;
}

// The result is a failure, not a success: nothing means the record decodes as this model. The
// decoded value itself is thrown away.
template <class Model> std::optional<std::string> checked(std::string_view record) {
    auto decoded = json::decode<Model>(record, kTextBytes);
    return decoded ? std::nullopt : std::optional<std::string>(decoded.error().description());
}

} // namespace FileTransferStoreRecords

template <class Model>
void FileTransferStoreManager::saveModels(const std::vector<Model>& models, const std::optional<std::string>& uid,
                                          const std::string& deviceID) {
    if (auto records = FileTransferStoreRecords::encoded(models))
        saveRecords(*records, uid, deviceID, &FileTransferStoreRecords::checked<Model>);
}

template <class Model>
void FileTransferStoreManager::saveModelsInBackground(const std::vector<Model>& models,
                                                      const std::optional<std::string>& uid,
                                                      const std::string& deviceID) {
    // A folder task's list may hold 100,000 files: encoding it here would hold the caller's thread (the main one).
    auto copy = std::make_shared<const std::vector<Model>>(models);
    // The user is settled before queueing. Resolved later, a list could land in the store of
    // whoever is signed in when the job runs.
    const std::string user = userOf(uid);
    queueWrite(storeID(user, deviceID), [this, copy = std::move(copy), user, deviceID] {
        if (auto records = FileTransferStoreRecords::encoded(*copy))
            saveRecords(*records, user, deviceID, &FileTransferStoreRecords::checked<Model>);
    });
}

template <class Model>
std::vector<Model> FileTransferStoreManager::getModels(const std::optional<std::string>& uid,
                                                       const std::string& deviceID) {
    std::vector<Model> models;
    // The reader runs before readRecords returns, which is why it may hold the local list by
    // reference. A record that fails adds nothing: five records with a bad third one give four
    // models, in stored order.
    readRecords(uid, deviceID, [&models](std::string_view record) -> std::optional<std::string> {
        auto decoded = json::decode<Model>(record, FileTransferStoreRecords::kTextBytes);
        if (!decoded)
            return decoded.error().description();
        models.push_back(std::move(decoded.value()));
        return std::nullopt;
    });
    return models;
}
