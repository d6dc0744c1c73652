/*
 * Remembers which devices each user has assisted and the code last saved for each device. The ids
 * live in key-value storage, one list per user with the oldest first; the codes live in a single
 * keychain item, a map keyed by device id alone. Adding and removing history updates the list
 * first and then the map, and each change to the map reads it whole, edits it and writes it back.
 */
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"

#include "Common/Common/AppInfo.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/JsonCodable.h"
#include "Platform/Keychain.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr const char* kSaveFailed = "AssistanceHistoryManager: 保存验证码失败: ";
constexpr const char* kRemoveFailed = "AssistanceHistoryManager: 删除验证码失败: ";
constexpr const char* kDomain = "AssistanceHistoryManager";

Error keychainError(const std::string& description) {
    return Error(kDomain, 1, description);
}

std::vector<std::string> storedList(const std::string& userId) {
    auto lists = KeyValueStorageManager::shared().assistanceCodeList.get();
    auto it = lists.find(userId);
    return it == lists.end() ? std::vector<std::string>() : it->second;
}

void storeList(const std::string& userId, std::vector<std::string> list) {
    KeyValueStorageManager::shared().assistanceCodeList.modify([&](auto& lists) { lists[userId] = std::move(list); });
}

} // namespace

std::vector<std::string> AssistanceHistoryManager::historyList(const std::string& userId) {
    if (userId.empty())
        return {};
    auto list = storedList(userId);
    // Only the copy is turned round, to show the newest device first; the stored order stays
    // oldest first, which trimming relies on.
    std::ranges::reverse(list);
    return list;
}

bool AssistanceHistoryManager::hasHistory(const std::string& userId) {
    return !userId.empty() && !storedList(userId).empty();
}

void AssistanceHistoryManager::addHistory(const std::string& deviceId, const std::optional<std::string>& code,
                                          const std::string& userId) {
    if (deviceId.empty() || userId.empty())
        return;
    auto list = storedList(userId);
    // A device already listed moves to the newest end instead of appearing twice: adding A to [A,
    // B, C] gives [B, C, A].
    std::erase(list, deviceId);
    list.push_back(deviceId);
    if (list.size() > kMaxHistoryCount) {
        const auto dropped = static_cast<std::ptrdiff_t>(list.size() - kMaxHistoryCount);
        // The codes have to go before the ids are erased, because this loop reads the ids from the
        // list itself.
        for (const auto& oldest : std::ranges::subrange(list.begin(), list.begin() + dropped))
            removeDeviceCodeFromKeychain(oldest);
        list.erase(list.begin(), list.begin() + dropped);
    }
    storeList(userId, std::move(list));
    // Without a code, one saved earlier for this device is kept. The list is already stored, so a
    // keychain failure costs only the code.
    if (code && !code->empty())
        saveDeviceCodeToKeychain(deviceId, *code);
}

void AssistanceHistoryManager::removeHistory(const std::string& deviceId, const std::string& userId) {
    if (deviceId.empty() || userId.empty())
        return;
    auto list = storedList(userId);
    std::erase(list, deviceId);
    storeList(userId, std::move(list));
    removeDeviceCodeFromKeychain(deviceId);
}

void AssistanceHistoryManager::saveDeviceCodeToKeychain(const std::string& deviceId, const std::string& code) {
    changeDeviceCodes(kSaveFailed, [&](DeviceCodes& codes) { codes[deviceId] = code; });
}

void AssistanceHistoryManager::removeDeviceCodeFromKeychain(const std::string& deviceId) {
    changeDeviceCodes(kRemoveFailed, [&](DeviceCodes& codes) { codes.erase(deviceId); });
}

AssistanceHistoryManager::DeviceCodes AssistanceHistoryManager::loadDeviceCodes() {
    auto stored = readDeviceCodes();
    // Callers get an empty map both when nothing is stored and when reading fails.
    return stored.readable && stored.codes ? std::move(*stored.codes) : DeviceCodes();
}

AssistanceHistoryManager::StoredCodes AssistanceHistoryManager::readDeviceCodes() {
    auto keychain = Keychain::shared();
    if (!keychain)
        return {false, keychainError("No keychain is available")};
    auto found = keychain->lookup(AppInfo::bundleIdentifier(), kDeviceCodesAccount);
    switch (found.status) {
    case KeychainLookup::Status::noItem:
        // A missing item counts as readable and empty; otherwise the first code could never be
        // saved.
        return {true, DeviceCodes()};
    case KeychainLookup::Status::failed:
        return {false, keychainError("The keychain item could not be read")};
    case KeychainLookup::Status::found:
        break;
    }
    // Readable only says that the keychain answered; the decoding result may still be an error.
    return {true, json::decode<DeviceCodes>(found.value)};
}

std::optional<Error> AssistanceHistoryManager::storeDeviceCodes(const DeviceCodes& codes) {
    auto text = json::encode(codes);
    if (!text)
        return text.error();
    auto keychain = Keychain::shared();
    if (!keychain || !keychain->save(AppInfo::bundleIdentifier(), kDeviceCodesAccount, *text))
        return keychainError("The keychain item could not be written");
    // Nothing returned means the map was written.
    return std::nullopt;
}

void AssistanceHistoryManager::changeDeviceCodes(const std::string& failureLine,
                                                 const std::function<void(DeviceCodes&)>& change) {
    auto stored = readDeviceCodes();
    // A keyring that did not answer (locked, busy) may still hold good codes: it is left for a later save. A map
    // that was read but does not decode holds nothing anyone can use, and the next save replaces it.
    if (!stored.readable) {
        // Reading the error is valid here because each unreadable result is built with one.
        Log::error(failureLine + stored.codes.error().description());
        return;
    }
    DeviceCodes codes = stored.codes ? std::move(*stored.codes) : DeviceCodes();
    change(codes);
    // A failed write is logged and goes no further, so callers do not learn of it.
    if (auto error = storeDeviceCodes(codes))
        Log::error(failureLine + error->description());
}
