#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"

#include "Quillet/FeedbackApi.h"
#include "Quillet/FeedbackClientInfo.h"
#include "Quillet/Quillet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Quillet {

namespace {

std::optional<std::string> argument(const JsonValue::Object& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->second.string())
        return std::nullopt;
    return *it->second.string();
}

std::optional<std::string> callback(const JsonValue::Object& args, const char* key) {
    auto name = argument(args, key);
    if (!name || !FeedbackScriptBridge::isCallbackName(*name))
        return std::nullopt;
    return name;
}

// Replies are built on the main queue, whatever thread a result came on.
void onMain(std::weak_ptr<FeedbackScriptBridge> weak, std::function<void(FeedbackScriptBridge&)> work) {
    DispatchQueue::main().async([weak, work = std::move(work)] {
        if (auto self = weak.lock())
            work(*self);
    });
}

} // namespace

FeedbackScriptBridge::FeedbackScriptBridge(FeedbackPortalController& controller) : controller_(controller) {}

void FeedbackScriptBridge::setPageURL(std::optional<std::string> url) {
    pageURL_ = url ? Dravin::WebURL::parse(*url) : std::nullopt;
}

std::string FeedbackScriptBridge::literal(std::string_view text, char quote) {
    std::string out(1, quote);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (text[i] == quote || text[i] == '\\') {
            out += '\\';
            out += text[i];
        } else if (text[i] == '\n') {
            out += "\\n";
        } else if (text[i] == '\r') {
            out += "\\r";
        } else if (text[i] == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // The line and paragraph separators end a line in older script engines.
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += text[i];
        }
    }
    out += quote;
    return out;
}

bool FeedbackScriptBridge::isCallbackName(std::string_view name) {
    if (name.empty() || name.size() > 256)
        return false;
    bool atStart = true;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '.') {
            if (atStart)
                return false;
            atStart = true;
            continue;
        }
        const bool letter = std::isalpha(c) || ch == '_' || ch == '$';
        if (atStart ? !letter : !(letter || std::isdigit(c)))
            return false;
        atStart = false;
    }
    return !atStart;
}

std::string FeedbackScriptBridge::call(const std::string& name, const std::string& arguments) {
    return name + "(" + arguments + ");";
}

std::string FeedbackScriptBridge::jsonText(const JsonValue& value) {
    json::Writer writer;
    value.write(writer);
    return writer.failure() ? std::string() : serviceJSON(writer.take());
}

void FeedbackScriptBridge::reply(const std::string& script) {
    controller_.evaluateScript(script);
}

void FeedbackScriptBridge::receive(const std::string& frameOrigin, const std::string& name,
                                   const std::optional<std::string>& body) {
    // Only the portal's own https origin may ask for tokens and files; a plain-http frame of the same host is not it.
    auto origin = Dravin::WebURL::parse(frameOrigin);
    if (!pageURL_ || !origin || !pageURL_->scheme() || Dravin::lowercased(*pageURL_->scheme()) != "https" ||
        !origin->sameOrigin(*pageURL_))
        return;
    if (!body)
        return;
    auto parsed = JsonValue::parse(*body);
    if (!parsed || !parsed->object() || parsed->object()->empty())
        return;
    const auto& args = *parsed->object();
    if (name == "get_token")
        getToken(args);
    else if (name == "get_dv_urls")
        getDvUrls(args);
    else if (name == "event_call_back")
        eventCallBack(args);
    else if (name == "show_native_page")
        showNativePage(args);
    else if (name == "get_client_extra_info")
        getClientExtraInfo(args);
    else if (name == "download_file")
        downloadFile(args);
}

void FeedbackScriptBridge::getToken(const JsonValue::Object& args) {
    auto onSuccess = callback(args, "on_success");
    if (!onSuccess)
        return;
    auto onError = callback(args, "on_error");
    if (!onError)
        return;
    auto quillet = Quillet::shared();
    quillet->resetToken();
    std::weak_ptr<FeedbackScriptBridge> weak = weak_from_this();
    quillet->fetchTokenInfo().observe(
        [weak, success = *onSuccess, error = *onError](const Promise<FeedbackTokenInfo>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.index() == 1)
                self->reply(call(error, "0"));
            else if (const auto& text = std::get<0>(result).tokenString)
                self->reply(call(success, literal(*text, '\'')));
        });
}

void FeedbackScriptBridge::getDvUrls(const JsonValue::Object& args) {
    auto type = argument(args, "type");
    if (!type)
        return;
    auto onSuccess = callback(args, "on_success");
    if (!onSuccess)
        return;
    auto onError = callback(args, "on_error");
    if (!onError)
        return;
    if (*type == "log")
        uploadLogs(*onSuccess, *onError);
    else
        uploadMedia(*onSuccess, *onError);
}

void FeedbackScriptBridge::uploadMedia(const std::string& onSuccess, const std::string& onError) {
    auto* window = controller_.feedbackWindow();
    if (!window)
        return;
    auto quillet = Quillet::shared();
    std::weak_ptr<FeedbackScriptBridge> weak = weak_from_this();
    quillet->uploadManager()->chooseMedia(
        {"jpg", "jpeg", "png", "mp4", "mov"}, false, quillet->tokenInfo, *window,
        [weak, onSuccess](const std::vector<std::shared_ptr<FeedbackUploadMedia>>& media, int index, bool last) {
            onMain(weak, [onSuccess, media, index, last](FeedbackScriptBridge& self) {
                std::string first = media.empty() || !media.front() ? "" : jsonText(media.front()->dictionary());
                self.reply(onSuccess + "([" + first + "], " + std::to_string(index) + ", " + (last ? "1" : "0") + ");");
            });
        },
        [weak, onError] { onMain(weak, [onError](FeedbackScriptBridge& self) { self.reply(call(onError, "1")); }); },
        [weak, onError](const Error& error, int index, bool last, FeedbackUploadMedia::MediaType type) {
            onMain(weak, [onError, error, index, last, type](FeedbackScriptBridge& self) {
                self.reply(call(onError, "0, " + literal(error.description(), '\'') + ", " + std::to_string(index) +
                                             ", " + (last ? "1" : "0") + ", " + literal(rawValue(type), '\'')));
            });
        });
}

void FeedbackScriptBridge::uploadLogs(const std::string& onSuccess, const std::string& onError) {
    std::weak_ptr<FeedbackScriptBridge> weak = weak_from_this();
    auto finish = [weak, onSuccess, onError](const std::optional<std::string>& json,
                                             const std::optional<Error>& error) {
        onMain(weak, [onSuccess, onError, json, error](FeedbackScriptBridge& self) {
            auto delegate = Quillet::shared()->delegate.lock();
            if (error) {
                self.reply(call(onError, "0, " + literal(error->description(), '\'')));
            } else {
                self.reply(call(onSuccess, json ? *json : "''"));
            }
            if (delegate)
                delegate->didFinishUploadLogFiles(self.controller_, error);
        });
    };

    auto quillet = Quillet::shared();
    auto source = quillet->dataSource.lock();
    if (!source) {
        finish(std::nullopt, std::nullopt);
        return;
    }
    source->logFileURLs(controller_, [weak, finish](std::vector<std::string> urls) {
        onMain(weak, [finish, urls](FeedbackScriptBridge& self) {
            auto quillet = Quillet::shared();
            const bool allFiles =
                std::all_of(urls.begin(), urls.end(), [](const auto& url) { return filePath(url).has_value(); });
            if (!urls.empty() && allFiles) {
                quillet->uploadManager()->uploadFiles(
                    urls, quillet->tokenInfo, true,
                    [finish](const std::vector<std::string>& stored) {
                        JsonValue::Array list;
                        for (const auto& url : stored)
                            list.emplace_back(url);
                        finish(jsonText(JsonValue(list)), std::nullopt);
                    },
                    [finish](const Error& error) { finish(std::nullopt, error); });
                return;
            }
            auto source = quillet->dataSource.lock();
            if (!source) {
                finish(std::nullopt, std::nullopt);
                return;
            }
            const bool hadOtherURL = !urls.empty();
            source->logFileModels(self.controller_, [finish, hadOtherURL](FeedbackLogFiles files) {
                DispatchQueue::main().async([finish, hadOtherURL, files] {
                    if (files.empty() || hadOtherURL) {
                        finish(std::nullopt, std::nullopt);
                        return;
                    }
                    auto quillet = Quillet::shared();
                    quillet->uploadManager()->uploadLogFiles(
                        files, quillet->tokenInfo, quillet->isGzipSupported, FeedbackUploadFilePurpose::normal,
                        [finish](const FeedbackLogFiles& stored) {
                            JsonValue::Array list;
                            for (const auto& file : stored) {
                                if (!file)
                                    continue;
                                JsonValue::Object entry;
                                entry["show_name"] = JsonValue(file->showName);
                                entry["url"] = JsonValue(file->fileUrl);
                                list.emplace_back(std::move(entry));
                            }
                            finish(jsonText(JsonValue(list)), std::nullopt);
                        },
                        [finish](const Error& error) { finish(std::nullopt, error); });
                });
            });
        });
    });
}

void FeedbackScriptBridge::eventCallBack(const JsonValue::Object& args) {
    auto event = argument(args, "event");
    if (!event)
        return;
    auto it = args.find("event_params");
    if (it == args.end() || !it->second.object())
        return;
    const auto& params = *it->second.object();
    const auto delivered = FeedbackEvent::fromPage(*event, params);
    auto typeIt = params.find("type");
    const bool typed = typeIt != params.end() && typeIt->second.string() &&
                       fromRawValue<FeedbackEvent::EventType>(*typeIt->second.string());
    auto pathIt = params.find("page_path");
    const std::optional<std::string> pagePath =
        pathIt != params.end() && pathIt->second.string() ? std::optional(*pathIt->second.string()) : std::nullopt;
    if (!typed && FeedbackPath::fromPath(pagePath))
        controller_.makeWebViewOpaque();
    if (auto delegate = Quillet::shared()->delegate.lock())
        delegate->didReceive(controller_, delivered);
}

void FeedbackScriptBridge::showNativePage(const JsonValue::Object& args) {
    auto source = Quillet::shared()->dataSource.lock();
    if (!source)
        return;
    auto key = argument(args, "native_page_key");
    if (!key)
        return;
    auto parameters = argument(args, "feedback_parameters");
    if (!parameters)
        return;
    auto onChosen = callback(args, "on_chosen");
    if (!onChosen)
        return;
    auto onCancel = callback(args, "on_cancel");
    if (!onCancel)
        return;
    auto onNotImplemented = callback(args, "on_not_implemented");
    std::weak_ptr<FeedbackScriptBridge> weak = weak_from_this();
    source->showNativePage(
        controller_, *key, *parameters,
        [weak, chosen = *onChosen](std::string value) {
            onMain(weak,
                   [chosen, value](FeedbackScriptBridge& self) { self.reply(call(chosen, literal(value, '"'))); });
        },
        [weak, cancel = *onCancel] {
            onMain(weak, [cancel](FeedbackScriptBridge& self) { self.reply(call(cancel, "")); });
        },
        [weak, onNotImplemented] {
            if (!onNotImplemented)
                return;
            onMain(weak, [name = *onNotImplemented](FeedbackScriptBridge& self) { self.reply(call(name, "")); });
        });
}

void FeedbackScriptBridge::getClientExtraInfo(const JsonValue::Object& args) {
    auto onSuccess = callback(args, "on_success");
    if (!onSuccess)
        return;
    auto quillet = Quillet::shared();
    JsonValue::Object info;
    if (auto source = quillet->dataSource.lock())
        info = source->extraInfo();
    if (const auto& parameters = controller_.feedbackPath().parameters()) {
        for (const auto& [key, value] : *parameters)
            info[key] = JsonValue(value);
    }
    for (const auto& [key, value] : quillet->clientExtraInfo)
        info[key] = value;
    JsonValue::Object texts;
    for (const auto& [key, value] : info)
        texts["Fb-Extra-Info-" + key] = JsonValue(textForm(value));
    reply(*onSuccess + "(" + jsonText(JsonValue(texts)) + ",{});");
}

void FeedbackScriptBridge::downloadFile(const JsonValue::Object& args) {
    auto fileURL = argument(args, "file_url");
    if (!fileURL)
        return;
    auto fileName = argument(args, "file_name");
    if (!fileName)
        return;
    auto onSuccess = callback(args, "on_success");
    if (!onSuccess)
        return;
    auto onError = callback(args, "on_error");
    if (!onError)
        return;
    auto onCancel = callback(args, "on_cancel");
    if (!onCancel)
        return;
    auto* window = controller_.feedbackWindow();
    if (!window)
        return;
    std::weak_ptr<FeedbackScriptBridge> weak = weak_from_this();
    window->beginSavePanel(
        {*fileName, defaultDownloadFolder()}, [weak, url = *fileURL, success = *onSuccess, error = *onError,
                                               cancel = *onCancel](std::optional<std::filesystem::path> chosen) {
            onMain(weak, [url, success, error, cancel, chosen](FeedbackScriptBridge& self) {
                if (!chosen) {
                    self.reply(call(cancel, ""));
                    return;
                }
                currentTokenInfo() = Quillet::shared()->tokenInfo;
                std::weak_ptr<FeedbackScriptBridge> again = self.weak_from_this();
                requestFeedbackDownload({url, fileURLText(chosen->string())})
                    .observe([again, success, error](const Promise<bool>::Result& result) {
                        auto bridge = again.lock();
                        if (!bridge)
                            return;
                        if (result.index() == 0)
                            bridge->reply(call(success, ""));
                        else
                            bridge->reply(call(error, literal(std::get<1>(result).description(), '"')));
                    });
            });
        });
}

} // namespace Quillet
