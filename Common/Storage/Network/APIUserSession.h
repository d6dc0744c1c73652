#pragma once

#include <functional>
#include <optional>
#include <string>

// What the request layer reads of the signed-in user record, and how it signs the user out when the service says
// the token is no longer valid. The user record and the sign-in unit install their functions at launch; until
// then (and for any function left empty) nobody is signed in and the language is "notSet".
struct APIUserSession {
    // A stored token counts as present even when it is empty.
    std::function<std::optional<std::string>()> token;
    std::function<std::optional<std::string>()> userID;
    // "English", "简体中文" or "notSet".
    std::function<std::string()> selectedLanguage;
    // Stops every connection, then clears the user record, closes the user's windows and posts the sign-out.
    std::function<void()> signOutEverywhere;

    static void install(APIUserSession session);
    [[nodiscard]] static APIUserSession installed();

    [[nodiscard]] static std::optional<std::string> currentToken();
    [[nodiscard]] static std::optional<std::string> currentUserID();
    [[nodiscard]] static std::string currentSelectedLanguage();
    static void signOut();
};
