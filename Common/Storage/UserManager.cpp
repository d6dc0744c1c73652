/*
 * Keeps the signed-in user's record as a set of stored settings and clears it at sign-out. The
 * shared record is created on first use and can be replaced as a whole for tests. A refused token
 * goes either to the installed handler or to the built-in clearing followed by a notification.
 */
#include "Common/Storage/UserManager.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Platform/NotificationCenter.h"

#include <memory>
#include <mutex>

namespace {

// The holder is never freed, so the record is still usable while static objects are destroyed at
// exit.
std::unique_ptr<UserManager>& instance() {
    static auto* shared = new std::unique_ptr<UserManager>();
    return *shared;
}

std::once_flag& created() {
    static auto* flag = new std::once_flag();
    return *flag;
}

} // namespace

// Sets up keys, levels and defaults without reading any value.
UserManager::UserManager()
    : token(storageKey(UserDefaultKey::token)),
      userID(storageKey(UserDefaultKey::userID), StorageLevel::global, std::nullopt),
      nickName(storageKey(UserDefaultKey::nickName), StorageLevel::global, std::nullopt),
      phoneNumber(storageKey(UserDefaultKey::phoneNumber), StorageLevel::global, std::nullopt),
      email(storageKey(UserDefaultKey::email), StorageLevel::global, std::nullopt),
      selectedLanguage(storageKey(UserDefaultKey::languageSelected), StorageLevel::global, "notSet"),
      memberExpiredAt(storageKey(UserDefaultKey::memberExpiredAt), StorageLevel::global, std::nullopt),
      deviceIdHistory(storageKey(UserDefaultKey::deviceIdHistory), StorageLevel::user, {}),
      isFirstLaunchApp(storageKey(UserDefaultKey::isFirstLaunchApp), StorageLevel::global, true),
      givenName(storageKey(UserDefaultKey::givenName), StorageLevel::user, std::nullopt),
      familyName(storageKey(UserDefaultKey::familyName), StorageLevel::user, std::nullopt) {}

UserManager& UserManager::shared() {
    // The first call may come from UserDefaultsManager with the settings lock held, so the
    // constructor must not take that lock.
    std::call_once(created(), [] { instance() = std::make_unique<UserManager>(); });
    return *instance();
}

void UserManager::resetSharedForTesting() {
    (void)shared();
    // The first record was created above, using up the once flag, so a later shared() cannot
    // overwrite this one. References to the previous record end here.
    instance() = std::make_unique<UserManager>();
}

void UserManager::resetUserCaches() {
    // Global fields are listed too, but their reset does nothing. A new per-user field must be
    // added here, or it would keep the previous user's value after sign-out.
    UserDefaultProtocol* fields[] = {
        &token,           &userID,          &nickName,         &phoneNumber, &email,     &selectedLanguage,
        &memberExpiredAt, &deviceIdHistory, &isFirstLaunchApp, &givenName,   &familyName};
    for (auto* field : fields)
        field->resetUserCache();
}

void UserManager::setRefusedTokenHandler(std::function<void()> handler) {
    refusedTokenHandler_ = std::move(handler);
}

void UserManager::signOutForRefusedToken() {
    // An installed handler takes over completely: neither the clearing nor the notification below
    // runs.
    if (refusedTokenHandler_) {
        refusedTokenHandler_();
        return;
    }
    // Cleared before posting, so observers already see the signed-out state.
    clearSignedInUser();
    NotificationCenter::defaultCenter().post(NotificationName::didLogOutNotification);
}

// Each set takes the settings lock itself, so the caller must not hold it.
void UserManager::clearSignedInUser() {
    userID.set(std::nullopt);
    token.set(std::nullopt);
    nickName.set(std::nullopt);
    email.set(std::nullopt);
    phoneNumber.set(std::nullopt);
    // The user id is already gone, so these two change the memory copy only: the user's own dictionary keeps them.
    familyName.set(std::nullopt);
    givenName.set(std::nullopt);
    // Drops the "loaded with nothing" copies just made, so the next user's names are read from
    // that user's dictionary.
    resetUserCaches();
    KeyValueStorageManager::shared().resetUserCaches();
}
