#pragma once

#include "Common/Storage/SecretUserDefault.h"
#include "Common/Storage/UserDefault.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The signed-in user, kept across launches: the program counts as signed in exactly while a token is stored.
// Every field reads and writes like a plain property (get/set); the token lives in the keychain.
class UserManager final {
public:
    UserManager();
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    [[nodiscard]] static UserManager& shared();
    // Starts over with a new shared record whose values are all read from the store again, as after a restart.
    static void resetSharedForTesting();

    // Sent as the bearer token of every request.
    SecretUserDefault token;
    // Names the dictionary that holds every per-user setting of this user.
    UserDefault<std::optional<std::string>> userID;
    UserDefault<std::optional<std::string>> nickName;
    // Masked: asterisks in place of the fourth to ninth characters.
    UserDefault<std::optional<std::string>> phoneNumber;
    UserDefault<std::optional<std::string>> email;
    UserDefault<std::string> selectedLanguage;
    UserDefault<std::optional<std::int64_t>> memberExpiredAt;
    UserDefault<std::vector<std::string>> deviceIdHistory;
    UserDefault<bool> isFirstLaunchApp;
    UserDefault<std::optional<std::string>> givenName;
    UserDefault<std::optional<std::string>> familyName;

    // Forgets the per-user values held in memory (deviceIdHistory, givenName, familyName).
    void resetUserCaches();

    // The service refused the stored token (reply code 1120): the request layer calls this. It runs the sign-out
    // the sign-in flows installed; until one is installed it clears the record as a sign-out does and posts
    // "didLogOutNotification".
    void signOutForRefusedToken();
    void setRefusedTokenHandler(std::function<void()> handler);

    // The sign-out's clearing of the record: userID, token, nickName, email, phoneNumber, familyName and
    // givenName set to nothing in this order, then the per-user caches of the record and of the settings reset.
    void clearSignedInUser();

private:
    std::function<void()> refusedTokenHandler_;
};
