/*
 * Turns a feedback operation into an HTTP request, sends it and checks the reply. An operation
 * goes through build for its path, query and body, then makeFeedbackRequest adds the base address
 * and the identity headers, and send passes the result to the current sender. The token from
 * currentTokenInfo is shared state read while a request is built, so it has to be set before the
 * call, and a later change does not touch requests already made. Downloads share the request step
 * but end in a file instead of a JSON envelope.
 */
#include "Quillet/FeedbackApi.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Tools/JsonValue.h"
#include "Dravin/Dravin.h"
#include "Dravin/WebURL.h"
#include "Platform/Paths.h"
#include "Quillet/FeedbackClientInfo.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace Quillet {

namespace {

// Base64 text, decoded in makeFeedbackRequest when the token's domain does not parse as an
// address.
constexpr const char* kDefaultServiceAddress = "aHR0cHM6Ly9mZWVkYmFjay52ZWxrb3IuZXhhbXBsZQ==";
constexpr const char* kFormType = "application/x-www-form-urlencoded";
constexpr const char* kFormTypeUTF8 = "application/x-www-form-urlencoded; charset=utf-8";

// Holds the one sender for the process. It starts empty, which send takes as the sign to make the
// default client.
FeedbackSender& sender() {
    static FeedbackSender current;
    return current;
}

std::string formEscaped(std::string_view value) {
    return Dravin::percentEscaped(value, "-._~/?");
}

// Joins the pairs in name order, since the map is sorted: b=2 and a=1 give "a=1&b=2". An empty map
// gives an empty string. Names are escaped as well as values, so a "&" or "=" inside either cannot
// split a pair.
std::string formEncoded(const std::map<std::string, std::string>& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (!text.empty())
            text += "&";
        text += formEscaped(name) + "=" + formEscaped(value);
    }
    return text;
}

// Runs the callback on a fresh writer and gives the text in the service's form. A writer failure
// gives nothing, which putIfPresent turns into a missing form field, so one bad value does not
// stop the whole form.
std::optional<std::string> toJSON(const auto& write) {
    json::Writer writer;
    write(writer);
    if (writer.failure())
        return std::nullopt;
    return serviceJSON(writer.take());
}

std::map<std::string, std::string> deviceFields() {
    return {{"client_product", FeedbackClientInfo::product()},
            {"system_type", std::string(FeedbackClientInfo::systemType())},
            {"system_version", FeedbackClientInfo::systemVersion()},
            {"app_version_code", FeedbackClientInfo::appVersion()},
            {"screen_size", FeedbackClientInfo::screenSize()}};
}

std::optional<std::string> logFilesJSON(const FeedbackLogFiles& files) {
    return toJSON([&](json::Writer& w) {
        w.startArray();
        // A null entry still becomes an object, with both texts empty, so the array keeps the
        // length and order of the list.
        for (const auto& file : files) {
            w.startObject();
            w.key("show_name");
            w.string(file ? file->showName : "");
            w.key("url");
            w.string(file ? file->fileUrl : "");
            w.endObject();
        }
        w.endArray();
    });
}

std::optional<std::string> extraInfoJSON(const std::map<std::string, std::string>& clientExtraInfo) {
    std::map<std::string, std::string> info;
    // Only the common headers that already carry the prefix are taken, under their full names.
    for (const auto& [key, value] : FeedbackClientInfo::commonHeaders()) {
        if (key.starts_with("Fb-Extra-Info-"))
            info[key] = value;
    }
    // Caller keys come without the prefix and are written second, so they win: a caller's "x"
    // replaces a common header "Fb-Extra-Info-x".
    for (const auto& [key, value] : clientExtraInfo)
        info["Fb-Extra-Info-" + key] = value;
    return toJSON([&](json::Writer& w) { json::Codec<std::map<std::string, std::string>>::encode(w, info); });
}

std::optional<std::string> questionsJSON(const std::vector<FeedbackQuestion>& questions) {
    // Points into the caller's questions instead of copying the answers, which holds because the
    // JSON is written before this function returns. Keys come out sorted, and when two questions
    // share a key the later answer is the one sent.
    std::map<std::string, const AnyCodable*> answers;
    for (const auto& question : questions)
        answers[question.key] = &question.answer;
    return toJSON([&](json::Writer& w) {
        w.startObject();
        for (const auto& [key, answer] : answers) {
            w.key(key);
            // An answer is written as a string or as a list of strings; std::get throws if it
            // holds neither.
            if (const auto* text = std::get_if<std::string>(&answer->value))
                w.string(*text);
            else
                json::Codec<std::vector<std::string>>::encode(w, std::get<std::vector<std::string>>(answer->value));
        }
        w.endObject();
    });
}

void putIfPresent(std::map<std::string, std::string>& form, const char* name, const std::optional<std::string>& v) {
    if (v)
        form[name] = *v;
}

// The paths in build start with a slash, so the base loses its trailing ones first: "base//" and
// "/v1/x" give "base/v1/x". With an empty path the base stays exactly as it is.
std::string joined(const std::string& base, std::string_view path) {
    if (path.empty())
        return base;
    std::string text = base;
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text + std::string(path);
}

// The parts of a request that depend on the operation alone. Whatever build leaves unset stays out
// of the request, and the method stays GET.
struct Built {
    std::string path;
    ::HTTPMethod method = ::HTTPMethod::get;
    std::optional<std::string> query;
    std::optional<std::string> body;
    std::optional<std::string> contentType;
};

// Picks the branch at compile time from the operation's type. Download has no branch and would
// give an empty path; makeFeedbackRequest handles it before coming here. A new operation needs a
// branch of its own, as nothing fails to compile without one.
Built build(const FeedbackApi::Operation& operation) {
    Built b;
    std::visit(
        [&](const auto& op) {
            using Op = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<Op, FeedbackApi::GetUploadToken>) {
                b.path = "/v1/dravin/token/";
                b.query = formEncoded({{"type", std::string(rawValue(op.fileType))}});
            } else if constexpr (std::is_same_v<Op, FeedbackApi::GetDravinErrorCodeToken>) {
                b.path = "/v1/dravin/fb_error_code/token/";
            } else if constexpr (std::is_same_v<Op, FeedbackApi::ClientLogs>) {
                b.path = "/v1/product/client_logs/";
                b.method = ::HTTPMethod::post;
                b.contentType = "application/json";
                // The logs are encoded apart and parsed again so that they can be nested as a JSON
                // value, not as quoted text. If they fail to encode or are not an array, the
                // "logs" key is left out and "extra" is still sent.
                auto logs = json::encode(op.logs);
                b.body = toJSON([&](json::Writer& w) {
                    w.startObject();
                    w.key("extra");
                    json::Codec<std::map<std::string, std::string>>::encode(w, FeedbackClientInfo::commonHeaders());
                    if (logs) {
                        auto parsed = JsonValue::parse(*logs);
                        if (parsed && parsed->array()) {
                            w.key("logs");
                            parsed->write(w);
                        }
                    }
                    w.endObject();
                });
            } else if constexpr (std::is_same_v<Op, FeedbackApi::Add> ||
                                 std::is_same_v<Op, FeedbackApi::ErrorCodeAdd>) {
                // Both operations send the same fields; the path and the content type are what
                // differ.
                const bool add = std::is_same_v<Op, FeedbackApi::Add>;
                b.path = add ? "/v1/feedback/add/" : "/v1/error_code/add/";
                b.method = ::HTTPMethod::post;
                b.contentType = add ? kFormType : kFormTypeUTF8;
                auto form = deviceFields();
                putIfPresent(form, "extra_questions", questionsJSON(op.questions));
                putIfPresent(form, "client_log_urls", logFilesJSON(op.logFiles));
                putIfPresent(form, "client_extra_info", extraInfoJSON(op.clientExtraInfo));
                b.body = formEncoded(form);
            } else if constexpr (std::is_same_v<Op, FeedbackApi::Stash>) {
                b.path = "/v1/feedback/stash/";
                b.method = ::HTTPMethod::post;
                b.contentType = kFormTypeUTF8;
                auto form = deviceFields();
                putIfPresent(form, "client_log_urls", logFilesJSON(op.logFiles));
                putIfPresent(form, "client_extra_info", extraInfoJSON(op.clientExtraInfo));
                if (op.page)
                    form["fb_page"] = std::string(rawValue(*op.page));
                // Three states: unset sends no field, true sends "1" and false sends "0".
                if (op.noRedirect)
                    form["no_redirect"] = *op.noRedirect ? "1" : "0";
                b.body = formEncoded(form);
            } else if constexpr (std::is_same_v<Op, FeedbackApi::GetUnreadList>) {
                b.path = "/v1/feedback/unread/";
            } else if constexpr (std::is_same_v<Op, FeedbackApi::GetLangConfig>) {
                b.path = "/v1/product/lang_conf";
            } else if constexpr (std::is_same_v<Op, FeedbackApi::GetCustomQuestions>) {
                b.path = "/v1/product/custom_questions/";
            }
        },
        operation);
    return b;
}

// Decides whether a download may carry the user's identity. The address must be https and share
// its origin with one of the token's two domains; without a token, or when the address does not
// parse, the answer is no.
bool isServiceAddress(const std::string& url) {
    const auto& token = currentTokenInfo();
    auto target = Dravin::WebURL::parse(url);
    if (!token || !target || !target->scheme() || Dravin::lowercased(*target->scheme()) != "https")
        return false;
    for (const auto* domain : {&token->fbDomain, &token->webDomain}) {
        if (auto own = Dravin::WebURL::parse(*domain); own && own->sameOrigin(*target))
            return true;
    }
    return false;
}

bool hasServiceDomain() {
    const auto& token = currentTokenInfo();
    return Dravin::WebURL::parse(token ? token->fbDomain : "").has_value();
}

// Makes the default client on the first send without a sender and keeps it for later ones, so the
// extra CA file is read from the environment at that moment only. The lambda shares ownership of
// the client, which keeps it alive as long as the sender is in place.
Promise<HTTPResponse> send(HTTPRequest request) {
    auto& current = sender();
    if (!current) {
        HTTPClient::Options options;
        options.extraCAFile = Environment::extraCAFile();
        auto client = std::make_shared<HTTPClient>(options);
        current = [client](HTTPRequest r) { return client->send(std::move(r)); };
    }
    return current(std::move(request));
}

} // namespace

// Writes each "/" as "\/", so "a/b" becomes "a\/b". In JSON a slash occurs only inside strings,
// where both forms mean the same. Pass text through once only: a second pass would put another
// backslash before the slash and change the value.
std::string serviceJSON(const std::string& compact) {
    std::string out;
    out.reserve(compact.size());
    for (char c : compact) {
        if (c == '/')
            out += '\\';
        out += c;
    }
    return out;
}

// Returns the stored token itself, so callers set or clear it through the reference.
std::optional<FeedbackTokenInfo>& currentTokenInfo() {
    static std::optional<FeedbackTokenInfo> token;
    return token;
}

// Worked out once per process, so a downloads folder that appears later is not picked up. The
// error_code overloads keep a file system failure from throwing; if the temporary folder cannot be
// found either, the path is empty.
const std::filesystem::path& defaultDownloadFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        auto downloads = Paths::downloads();
        if (!downloads.empty() && std::filesystem::is_directory(downloads, error))
            return downloads;
        return std::filesystem::temp_directory_path(error);
    }();
    return folder;
}

// Replaces the sender for later requests. An empty function brings back a default client on the
// next send.
void setFeedbackSender(FeedbackSender next) {
    sender() = std::move(next);
}

Result<HTTPRequest> makeFeedbackRequest(const FeedbackApi& api) {
    HTTPRequest request;
    if (const auto* download = std::get_if<FeedbackApi::Download>(&api.operation)) {
        // Checked here so that requestFeedbackDownload can parse the same address again and use
        // the result directly.
        if (!Dravin::WebURL::parse(download->url))
            return BaseError::make("The download address is not valid");
        request.url = download->url;
    } else {
        const auto& token = currentTokenInfo();
        std::string base = token ? token->fbDomain : "";
        if (!Dravin::WebURL::parse(base))
            base = Dravin::base64Decoded(kDefaultServiceAddress).value_or("");
        const Built built = build(api.operation);
        request.method = built.method;
        request.url = joined(base, built.path);
        if (built.query)
            request.url += "?" + *built.query;
        request.body = built.body;
        if (built.contentType)
            request.headers["Content-Type"] = *built.contentType;
    }
    // A file of another host, or any file over plain http, goes without the user's identity.
    if (const auto* download = std::get_if<FeedbackApi::Download>(&api.operation);
        download && !isServiceAddress(download->url))
        return request;
    // API calls and downloads from the service's own origin get this far. The language goes out
    // even without a token, while the authorization header needs a token string.
    request.headers["FB-ClientPreferLang"] = FeedbackClientInfo::preferLang();
    if (const auto& token = currentTokenInfo()) {
        if (token->tokenString)
            request.headers["FB-Authorization"] = *token->tokenString;
        request.headers["FB-ProductTag"] = token->productTag;
    }
    return request;
}

Promise<std::string> sendFeedbackRequest(const FeedbackApi& api) {
    // makeFeedbackRequest alone would fall back to the default address; this check rejects the
    // call before that can happen.
    if (!hasServiceDomain())
        return Promise<std::string>::rejected(BaseError::make(BaseErrorText::noDomain));
    auto request = makeFeedbackRequest(api);
    if (!request)
        return Promise<std::string>::rejected(request.error());
    // The envelope's status decides the outcome, compared without regard to case, so "OK" and "ok"
    // both pass. Any other status rejects with the service's message. On success the whole body is
    // handed on, for the caller to decode its own data from.
    return send(std::move(*request)).then([](const HTTPResponse& response) -> Promise<std::string> {
        auto envelope = json::decode<BaseResponse>(response.body);
        if (!envelope)
            return Promise<std::string>::rejected(envelope.error());
        std::string status = envelope->status;
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(status.begin(), status.end(), status.begin(), [](unsigned char c) { return std::tolower(c); });
        if (status != "ok")
            return Promise<std::string>::rejected(BaseError::make(envelope->message.value_or("")));
        return Promise<std::string>::fulfilled(response.body);
    });
}

Promise<bool> requestFeedbackDownload(const FeedbackApi::Download& download) {
    if (!hasServiceDomain())
        return Promise<bool>::rejected(BaseError::make(BaseErrorText::noDomain));
    auto request = makeFeedbackRequest(FeedbackApi{download});
    if (!request)
        return Promise<bool>::rejected(request.error());

    std::filesystem::path target;
    if (download.toUrl) {
        auto path = filePath(*download.toUrl);
        if (!path)
            return Promise<bool>::rejected(BaseError::make("The download destination is not a local file"));
        target = *path;
    } else {
        // The name is what follows the last slash of the path, so "/a/b.txt" gives "b.txt".
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
        // name. An empty name, "." and ".." would point at a folder, so "download" is used
        // instead.
        auto name = Dravin::WebURL::parse(download.url)->path();
        name = name.substr(name.find_last_of('/') + 1);
        target = defaultDownloadFolder() / (name.empty() || name == "." || name == ".." ? "download" : name);
    }
    // The target is captured by value because the callback may run after this function has
    // returned.
    return send(std::move(*request)).then([target](const HTTPResponse& response) -> Promise<bool> {
        if (response.statusCode < 200 || response.statusCode > 299)
            return Promise<bool>::rejected(
                BaseError::make("The download failed with status " + std::to_string(response.statusCode)));
        std::error_code error;
        // The error is not looked at here: if the folder is still missing, the file below fails to
        // open and the download is rejected there.
        std::filesystem::create_directories(target.parent_path(), error);
        // Written beside the target and moved over it, so a failure never leaves half a file.
        auto partial = target;
        partial += ".download";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
            if (!out) {
                out.close();
                std::filesystem::remove(partial, error);
                return Promise<bool>::rejected(BaseError::make("The downloaded file could not be written"));
            }
        }
        // The inner block has closed the stream by now. Both names lie in one folder, so this is a
        // plain rename, and it replaces a file already at the target.
        std::filesystem::rename(partial, target, error);
        if (error) {
            std::filesystem::remove(partial, error);
            return Promise<bool>::rejected(BaseError::make("The downloaded file could not be written"));
        }
        return Promise<bool>::fulfilled(true);
    });
}

} // namespace Quillet
