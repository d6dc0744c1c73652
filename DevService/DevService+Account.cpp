/*
 * Answers the account requests: verification codes, the three logins, and what a signed-in user
 * can ask for. addAccountRoutes ties each handler to a method and path. A handler returns a
 * failure at the first bad input, and otherwise works on c.account and builds the reply. The
 * logins all end in signIn, which adds a token to the account's list; logout takes one out and
 * deleteUser clears them. A handler that changes the account sets c.changed.
 */
#include "BuildSettings.h"
#include "DevService/DevServiceRouting.h"

#include <algorithm>
#include <array>

namespace {

using namespace DevServiceReplies;
using namespace DevServiceJSON;

// Compares by content and exact case, because type is a std::string. The callers turn a missing
// type into an empty string, which matches no entry, so it is refused like an unknown one.
bool isCodeType(const std::string& type) {
    static const std::array<const char*, 6> kTypes = {"login",     "mobi_change",    "psw_change",
                                                      "mobi_bind", "pay_psw_change", "account_deletion"};
    return std::any_of(kTypes.begin(), kTypes.end(), [&](const char* t) { return type == t; });
}

// A null token leaves its key out: signIn passes the new token, userInfo passes nullptr. The
// e-mail and the two name parts are also left out when empty, so a reader of the reply must expect
// those keys to be missing.
void writeUser(Writer& w, const DevServiceUser& user, const std::string* token) {
    w.StartObject();
    write(w, "user_id", user.userId);
    write(w, "nickname", user.nickname);
    if (token)
        write(w, "token", *token);
    write(w, "member_expired_at", user.memberExpiredAt);
    if (!user.email.empty())
        write(w, "email", user.email);
    if (!user.familyName.empty())
        write(w, "family_name", user.familyName);
    if (!user.givenName.empty())
        write(w, "given_name", user.givenName);
    w.EndObject();
}

// Earlier tokens stay in the list, so a login on one client does not end the others. The writer
// refers to the local token and has to run before this function returns.
DevServiceReply signIn(DevServiceContext& c) {
    std::string token = makeDevServiceToken("tok");
    c.account.tokens.push_back(token);
    c.changed = true;
    return ok([&](Writer& w) { writeUser(w, c.account.user, &token); });
}

// Only checks the request; no code is made or stored here, and the logins compare with
// account.verificationCode. The phone number must be present and not empty, the region only
// present.
DevServiceReply sendMobileCode(DevServiceContext& c) {
    auto mobile = c.bodyString("mobile");
    if (!mobile || mobile->empty())
        return failure(DevServiceCode::paraError, "Please enter the phone number", "mobile");
    if (!c.bodyString("country_code"))
        return failure(DevServiceCode::paraError, "Please choose the region", "country_code");
    if (!isCodeType(c.bodyString("type").value_or("")))
        return failure(DevServiceCode::paraError, "Unknown code type", "type");
    return ok();
}

DevServiceReply sendEmailCode(DevServiceContext& c) {
    auto address = c.bodyString("address");
    if (!address || address->find('@') == std::string::npos)
        return failure(DevServiceCode::paraError, "Please enter a valid e-mail address", "address");
    if (!isCodeType(c.bodyString("type").value_or("")))
        return failure(DevServiceCode::paraError, "Unknown code type", "type");
    return ok();
}

DevServiceReply loginByMobile(DevServiceContext& c) {
    if (c.bodyString("mobile").value_or("").empty())
        return failure(DevServiceCode::paraError, "Please enter the phone number", "mobile");
    // The body value is an optional: when the code is missing it equals no string, so the login is
    // refused just as for a wrong code.
    if (c.bodyString("code") != c.account.verificationCode)
        return failure(DevServiceCode::incorrectVerificationCode, "The verification code is incorrect");
    return signIn(c);
}

DevServiceReply loginByEmail(DevServiceContext& c) {
    if (c.bodyString("address").value_or("").empty())
        return failure(DevServiceCode::paraError, "Please enter the e-mail address", "address");
    if (c.bodyString("code") != c.account.verificationCode)
        return failure(DevServiceCode::incorrectVerificationCode, "The verification code is incorrect");
    return signIn(c);
}

DevServiceReply loginByGoogle(DevServiceContext& c) {
    auto idToken = c.bodyString("id_token");
    if (!idToken || idToken->empty())
        return failure(DevServiceCode::paraError, "Missing identity token", "id_token");
    // Signature, issuer, audience and expiry: a token of another client or an old one signs nobody in.
    if (!c.identity || !c.identity->verify(*idToken, BuildSettings::kOAuthClientID, devServiceNow()))
        return failure(DevServiceCode::paraError, "The Google sign-in could not be verified");
    return signIn(c);
}

DevServiceReply userInfo(DevServiceContext& c) {
    return ok([&](Writer& w) { writeUser(w, c.account.user, nullptr); });
}

DevServiceReply logout(DevServiceContext& c) {
    auto& tokens = c.account.tokens;
    // Takes out every copy of the token this request came with; the user's other logins keep
    // theirs.
    tokens.erase(std::remove(tokens.begin(), tokens.end(), c.token), tokens.end());
    c.changed = true;
    return ok();
}

// Reads its values from the query, not from the body as the logins do. Nothing is cleared until
// both checks have passed.
DevServiceReply deleteUser(DevServiceContext& c) {
    if (c.query["verify_code_type"].empty())
        return failure(DevServiceCode::paraError, "Missing verification type", "verify_code_type");
    if (c.query["code"] != c.account.verificationCode)
        return failure(DevServiceCode::incorrectVerificationCode, "The verification code is incorrect");
    // The account is gone: every token stops working, and with it every device binding.
    c.account.tokens.clear();
    c.account.devices.clear();
    c.account.shares.clear();
    c.changed = true;
    return ok();
}

// The ticket is not kept in the account, so c.changed stays as it is.
DevServiceReply webTicket(DevServiceContext&) {
    return ok([](Writer& w) {
        w.StartObject();
        write(w, "ticket", makeDevServiceToken("ticket"));
        w.EndObject();
    });
}

DevServiceReply unreadSummary(DevServiceContext& c) {
    return ok([&](Writer& w) {
        w.StartObject();
        for (const auto& [kind, count] : c.account.unread)
            write(w, kind, int64_t(count));
        w.EndObject();
    });
}

} // namespace

// The flag is false on the code and login routes, which a client calls to get its first token, and
// true on the rest.
void addAccountRoutes(std::vector<DevServiceRoute>& routes) {
    routes.push_back({"POST", "/api/v1/security/mobile/code", false, sendMobileCode});
    routes.push_back({"POST", "/api/v1/security/email/verification/code", false, sendEmailCode});
    routes.push_back({"POST", "/api/v1/login/by_mobile", false, loginByMobile});
    routes.push_back({"POST", "/api/v1/login/by_email", false, loginByEmail});
    routes.push_back({"POST", "/api/v1/login/by_google_auth", false, loginByGoogle});
    routes.push_back({"GET", "/api/v1/user/info", true, userInfo});
    routes.push_back({"POST", "/api/v1/user/logout", true, logout});
    routes.push_back({"DELETE", "/api/v1/user/", true, deleteUser});
    routes.push_back({"GET", "/api/v1/user/ticket/for/wvlogin", true, webTicket});
    routes.push_back({"GET", "/api/v1/message/summary", true, unreadSummary});
}
