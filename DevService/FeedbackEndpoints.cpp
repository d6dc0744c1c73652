/*
 * Routes a request by method and path to an upload, a stored file, the portal page or a signed-in
 * feedback operation. Tokens carry their own expiry as base64 JSON, so checking one means decoding
 * it and comparing it with the clock; beyond that, uploads look up the refused tokens. Files,
 * refusals and the id counter share one State behind one mutex. That mutex is not recursive and
 * makeUploadToken() takes it, so no caller may hold it while building a token.
 */
#include "DevService/FeedbackEndpoints.h"

#include <chrono>
#include <mutex>
#include <openssl/evp.h>
#include <set>

namespace DevServiceFeedback {

extern const char* const kPortalPage;

namespace {

struct State {
    std::mutex mutex;
    std::vector<StoredFile> files;
    std::set<std::string> refused;
    // One counter serves files, upload tokens and feedback ids, so the ids of stored files can
    // have gaps.
    int64_t nextId = 1;
};

State& state() {
    static State s;
    return s;
}

double now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string base64(const std::string& bytes) {
    // EVP_EncodeBlock also writes a closing NUL, hence the extra byte, which the resize drops
    // again: 5 bytes need 4 * 2 + 1 = 9, and 8 remain.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

std::optional<std::string> unbase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::string out(3 * text.size() / 4, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so it is taken off by hand: 8
    // characters ending in one "=" decode to 6, and 5 are kept.
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=')
        ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// The payload's "timestamp" of a "<prefix>:<base64 json>" token; nothing when it is not one.
std::optional<double> expiry(const std::string& token) {
    // The last colon is the split, since prefixes such as "fb:v1:" hold colons themselves and
    // base64 has none.
    const auto colon = token.rfind(':');
    auto payload = unbase64(colon == std::string::npos ? token : token.substr(colon + 1));
    if (!payload)
        return std::nullopt;
    const auto key = payload->find("\"timestamp\":");
    if (key == std::string::npos)
        return std::nullopt;
    try {
        // 12 is the length of the quoted key with its colon. stod stops at the comma or brace
        // after the number and throws when no number is there.
        return std::stod(payload->substr(key + 12));
    } catch (...) {
        return std::nullopt;
    }
}

void json(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

// `data` is pasted in as it stands, so it must already be JSON; empty leaves the "data" member
// out.
void ok(httplib::Response& res, const std::string& data) {
    json(res, 200,
         data.empty() ? R"({"status":"ok","msg":"ok"})" : R"({"status":"ok","msg":"ok","data":)" + data + "}");
}

bool signedIn(const httplib::Request& req) {
    auto token = req.get_header_value("FB-Authorization");
    auto until = expiry(token);
    return !token.empty() && until && *until > now();
}

// Takes the state's mutex through makeUploadToken(), so call it unlocked.
std::string uploadTokenData(const std::string& address) {
    return R"({"token":")" + makeUploadToken() + R"(","dv_upload_url":")" + address +
           R"(/feedback/file/new/","fsizeLimit":[10485760,52428800],"mimeLimit":["image/png","video/mp4"]})";
}

// The order of the checks decides the answer: no token is 401, a refused or unreadable one is 401
// with another text, and an expired one is 403. A token both refused and expired therefore gets
// 401.
void upload(const httplib::Request& req, const std::string& address, httplib::Response& res) {
    const auto token = req.get_header_value("Authorization");
    if (token.empty()) {
        res.status = 401;
        res.set_content("Require Token", "text/plain");
        return;
    }
    auto until = expiry(token);
    std::lock_guard lock(state().mutex);
    if (state().refused.count(token) || !until) {
        res.status = 401;
        res.set_content("Invalid Token", "text/plain");
        return;
    }
    if (*until <= now()) {
        res.status = 403;
        res.set_content("Token Timeout", "text/plain");
        return;
    }
    const auto id = state().nextId++;
    StoredFile file;
    file.url = address + "/files/" + std::to_string(id);
    file.body = req.body;
    // The map holds one value per name, so of a repeated header the one visited last stays.
    for (const auto& [name, value] : req.headers)
        file.headers[name] = value;
    state().files.push_back(file);
    const bool gzip = req.get_header_value("content-encoding") == "gzip";
    json(res, 200,
         R"({"url":")" + file.url + R"(","fsize":)" + std::to_string(req.body.size()) + R"(,"mime":")" +
             (gzip ? "application/gzip" : "application/octet-stream") + R"(","md5":null})");
}

} // namespace

std::string makeFeedbackToken(const std::string& address, double validSeconds) {
    const std::string payload = R"({"product_tag":"velkor","timestamp":)" + std::to_string(now() + validSeconds) +
                                R"(,"user_info":{"uid":"demo-user","nickname":"Demo"},"fb_domain":")" + address +
                                R"(/feedback","web_domain":")" + address + R"(/portal"})";
    return "fb:v1:" + base64(payload);
}

// The counter makes tokens from the same instant differ, so refusing one leaves the others usable.
std::string makeUploadToken(double validSeconds) {
    std::lock_guard lock(state().mutex);
    return "dv:" + std::to_string(state().nextId++) + ":" +
           base64(R"({"timestamp":)" + std::to_string(now() + validSeconds) + "}");
}

// Compared as a whole string in upload(); feedback tokens are not checked against this set.
void refuseUploadToken(const std::string& token) {
    std::lock_guard lock(state().mutex);
    state().refused.insert(token);
}

std::vector<StoredFile> storedFiles() {
    std::lock_guard lock(state().mutex);
    return state().files;
}

// The counter runs on, so file addresses and upload tokens from before a reset are not handed out
// again.
void reset() {
    std::lock_guard lock(state().mutex);
    state().files.clear();
    state().refused.clear();
}

bool answer(const httplib::Request& req, const std::string& path, const std::string& address, httplib::Response& res) {
    const bool post = req.method == "POST";
    if (post && (path == "/feedback/file/new/" || path.starts_with("/upload/"))) {
        upload(req, address, res);
        return true;
    }
    if (req.method == "GET" && path.starts_with("/files/")) {
        std::lock_guard lock(state().mutex);
        for (const auto& file : state().files) {
            // The whole address is compared, so a file is found just under the `address` it was
            // uploaded with.
            if (file.url == address + path) {
                res.status = 200;
                res.set_content(file.body, "application/octet-stream");
                return true;
            }
        }
        res.status = 404;
        res.set_content("File Not Found", "text/plain");
        return true;
    }
    if (req.method == "GET" && path.starts_with("/portal/")) {
        res.status = 200;
        res.set_content(kPortalPage, "text/html; charset=utf-8");
        return true;
    }
    if (!path.starts_with("/feedback/v1/"))
        return false;

    // Checked before the operation is looked up: without a valid token even an unknown operation
    // answers 401, not 404.
    if (!signedIn(req)) {
        json(res, 401, R"({"status":"fail","msg":"invalid feedback token"})");
        return true;
    }
    const std::string op = path.substr(std::string("/feedback").size());
    std::string id;
    {
        // The scope ends the lock before the token branch below, which locks the same mutex again.
        // Every signed-in request uses up an id, whether its answer shows it or not.
        std::lock_guard lock(state().mutex);
        id = std::to_string(state().nextId++);
    }
    // Branches without `post` answer any method; a GET to one of the others falls through to the
    // 404.
    if (op == "/v1/dravin/token/" || op == "/v1/dravin/fb_error_code/token/") {
        ok(res, uploadTokenData(address));
    } else if (op == "/v1/product/client_logs/" && post) {
        ok(res, "");
    } else if (op == "/v1/feedback/add/" && post) {
        ok(res, R"({"id":)" + id + "}");
    } else if (op == "/v1/error_code/add/" && post) {
        ok(res, R"({"error_code_id":"ec-)" + id + R"("})");
    } else if (op == "/v1/feedback/stash/" && post) {
        ok(res, R"({"fb_url":")" + address + "/portal/add?action=add&id=" + id + R"("})");
    } else if (op == "/v1/feedback/unread/") {
        ok(res,
           R"({"unread_list":[{"id":7,"last_interaction_time":1767225600.5},{"id":8,"last_interaction_time":1}]})");
    } else if (op == "/v1/product/lang_conf") {
        ok(res, R"({"product_tag":"velkor","lang":{"langs":["en-US","zh-CN"],"default":"en-US"}})");
    } else if (op == "/v1/product/custom_questions/") {
        ok(res, R"({"questions":[{"type":"text","name":"content","required":1,"question":"What happened?",)"
                R"("multiple":0,"answers":[],"max_len":500,"hidden":0}],"total":1})");
    } else {
        json(res, 404, R"({"status":"fail","msg":"Not Found"})");
    }
    return true;
}

} // namespace DevServiceFeedback
