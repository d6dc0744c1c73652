#include "Common/Storage/Network/APIUserSession.h"

#include <mutex>

namespace {

std::mutex gMutex;
APIUserSession gSession;

} // namespace

void APIUserSession::install(APIUserSession session) {
    std::lock_guard lock(gMutex);
    gSession = std::move(session);
}

APIUserSession APIUserSession::installed() {
    std::lock_guard lock(gMutex);
    return gSession;
}

std::optional<std::string> APIUserSession::currentToken() {
    auto session = installed();
    return session.token ? session.token() : std::nullopt;
}

std::optional<std::string> APIUserSession::currentUserID() {
    auto session = installed();
    return session.userID ? session.userID() : std::nullopt;
}

std::string APIUserSession::currentSelectedLanguage() {
    auto session = installed();
    return session.selectedLanguage ? session.selectedLanguage() : std::string("notSet");
}

void APIUserSession::signOut() {
    auto session = installed();
    if (session.signOutEverywhere)
        session.signOutEverywhere();
}
