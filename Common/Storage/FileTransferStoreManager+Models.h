#pragma once

#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Tools/JsonCodable.h"

template <class Model>
void FileTransferStoreManager::saveModels(const std::vector<Model>& models, const std::optional<std::string>& uid,
                                          const std::string& deviceID) {
    std::vector<std::string> records;
    records.reserve(models.size());
    for (const auto& model : models) {
        auto text = json::encode(model);
        if (!text)
            return;
        records.push_back(std::move(text.value()));
    }
    saveRecords(records, uid, deviceID, [](std::string_view record) -> std::optional<std::string> {
        auto decoded = json::decode<Model>(record);
        return decoded ? std::nullopt : std::optional<std::string>(decoded.error().description());
    });
}

template <class Model>
void FileTransferStoreManager::saveModelsInBackground(const std::vector<Model>& models,
                                                      const std::optional<std::string>& uid,
                                                      const std::string& deviceID) {
    std::vector<std::string> records;
    records.reserve(models.size());
    for (const auto& model : models) {
        auto text = json::encode(model);
        if (!text)
            return;
        records.push_back(std::move(text.value()));
    }
    writer_.async([this, records = std::move(records), user = userOf(uid), deviceID] {
        saveRecords(records, user, deviceID, [](std::string_view record) -> std::optional<std::string> {
            auto decoded = json::decode<Model>(record);
            return decoded ? std::nullopt : std::optional<std::string>(decoded.error().description());
        });
    });
}

template <class Model>
std::vector<Model> FileTransferStoreManager::getModels(const std::optional<std::string>& uid,
                                                       const std::string& deviceID) {
    std::vector<Model> models;
    readRecords(uid, deviceID, [&models](std::string_view record) -> std::optional<std::string> {
        auto decoded = json::decode<Model>(record);
        if (!decoded)
            return decoded.error().description();
        models.push_back(std::move(decoded.value()));
        return std::nullopt;
    });
    return models;
}
