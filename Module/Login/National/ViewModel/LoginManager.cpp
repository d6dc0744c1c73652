#include "Module/Login/National/ViewModel/LoginManager.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/UserDefault+Coding.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Storage/UserManager.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"

#include <algorithm>
#include <memory>
#include <regex>

template class UserDefault<std::vector<HistoryPhoneNumber>>;
template class UserDefault<std::vector<HistoryEmail>>;

namespace {

std::unique_ptr<LoginManager>& sharedSlot() {
    static std::unique_ptr<LoginManager> manager;
    return manager;
}

template <class Entry> void remember(UserDefault<std::vector<Entry>>& history, const Entry& entry) {
    history.modify([&](std::vector<Entry>& entries) {
        std::erase(entries, entry);
        while (entries.size() > LoginManager::kMaxHistory - 1)
            entries.erase(entries.begin());
        entries.push_back(entry);
    });
}

} // namespace

Error LoginManager::LoginError::make(Code code) {
    const std::string description =
        code == phoneNumberEmpty ? Localizable::Error::loginNumberError() : Localizable::Error::loginEmailError();
    return Error(std::string(domain), code, description);
}

LoginManager& LoginManager::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<LoginManager>();
    return *slot;
}

void LoginManager::resetSharedForTesting() {
    sharedSlot().reset();
}

LoginManager::LoginManager()
    : historyPhoneNumber(storageKey(UserDefaultKey::historyPhoneNumber), StorageLevel::global, {}),
      historyEmail(storageKey(UserDefaultKey::historyEmail), StorageLevel::global, {}) {}

bool LoginManager::isValidPhoneNumber(std::string_view text) const {
    std::string stripped;
    std::copy_if(text.begin(), text.end(), std::back_inserter(stripped), [](char c) { return c != ' '; });
    static const std::regex mainland("1[0-9]{10}");
    static const std::regex elsewhere("[0-9]{5,11}");
    return std::regex_match(stripped, "+" + regionCode.value() == "+86" ? mainland : elsewhere);
}

void LoginManager::saveHistoryPhoneNumber() {
    if (!phoneNumber)
        return;
    remember(historyPhoneNumber, HistoryPhoneNumber{regionCode.value(), *phoneNumber});
}

void LoginManager::saveHistoryEmail() {
    if (!email)
        return;
    remember(historyEmail, HistoryEmail{*email});
}

std::optional<std::string> LoginManager::maskedPhoneNumber() const {
    if (!phoneNumber || phoneNumber->size() < 9)
        return std::nullopt;
    std::string masked = *phoneNumber;
    masked.replace(3, 6, "******");
    return masked;
}

void LoginManager::clearUserInfo() {
    UserManager::shared().clearSignedInUser();
}

void LoginManager::stopAllConnections() {
    // The home window's signalling connection: its timers stop and its room is destroyed.
    if (auto program = ProgramContext::current())
        program->disconnectHomeStreamer();
}

void LoginManager::logout() {
    clearUserInfo();
    if (auto program = ProgramContext::current()) {
        std::weak_ptr<ProgramContext> weak = program;
        program->closeAllUserWindows([weak] {
            if (auto strong = weak.lock())
                strong->setupRootWindow(true);
        });
    }
    NotificationCenter::defaultCenter().post(NotificationName::didLogOutNotification);
}

void LoginManager::installRefusedTokenSignOut() {
    UserManager::shared().setRefusedTokenHandler([] {
        auto& manager = LoginManager::shared();
        manager.stopAllConnections();
        manager.logout();
    });
}
