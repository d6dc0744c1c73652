#include "Quillet/Quillet.h"

#include "Platform/Clock.h"
#include "Quillet/FeedbackClientInfo.h"
#include "Quillet/FeedbackHelper.h"

namespace Quillet {

JsonValue::Object FeedbackDataSource::additionalInfo() {
    return {};
}

JsonValue::Object FeedbackDataSource::extraInfo() {
    return {};
}

void FeedbackDataSource::logFileURLs(FeedbackPortalController&, std::function<void(std::vector<std::string>)> done) {
    done({});
}

void FeedbackDataSource::showNativePage(FeedbackPortalController&, const std::string&, const std::string&,
                                        std::function<void(std::string)>, std::function<void()>,
                                        std::function<void()> notImplemented) {
    notImplemented();
}

std::string textForm(const JsonValue& value) {
    if (const auto* text = value.string())
        return *text;
    json::Writer writer;
    value.write(writer);
    return writer.failure() ? std::string() : writer.take();
}

std::map<std::string, std::string> textDictionary(const JsonValue::Object& values) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : values)
        texts[key] = textForm(value);
    return texts;
}

std::shared_ptr<Quillet>& Quillet::shared() {
    static std::shared_ptr<Quillet> instance = std::make_shared<Quillet>();
    return instance;
}

std::shared_ptr<FeedbackUploadManager> Quillet::uploadManager() {
    if (!uploadManager_)
        uploadManager_ = FeedbackUploadManager::shared();
    return uploadManager_;
}

void Quillet::setUploadManager(std::shared_ptr<FeedbackUploadManager> manager) {
    uploadManager_ = std::move(manager);
}

Promise<FeedbackTokenInfo> Quillet::fetchTokenInfo() {
    if (tokenInfo && tokenInfo->timestamp - 10 > Clock::current().wallTime())
        return Promise<FeedbackTokenInfo>::fulfilled(*tokenInfo);
    auto source = dataSource.lock();
    if (!source)
        return Promise<FeedbackTokenInfo>::rejected(BaseError::make("No feedback data source is set"));
    auto [promise, resolver] = Promise<FeedbackTokenInfo>::pending();
    std::weak_ptr<Quillet> weak = shared_from_this();
    source->responseToken([weak, resolver](std::optional<std::string> token, std::optional<Error> error) {
        auto parsed = FeedbackTokenInfo::parse(token);
        if (!parsed) {
            resolver.reject(error ? *error : BaseError::make(BaseErrorText::getTokenError));
            return;
        }
        auto store = [weak, resolver, info = *parsed] {
            if (auto self = weak.lock()) {
                self->tokenInfo = info;
                self->uploadManager()->token = info;
            }
            resolver.fulfill(info);
        };
        // The cache belongs to the main thread, whichever thread the host answers on.
        if (DispatchQueue::isMainThread())
            store();
        else
            DispatchQueue::main().async(store);
    });
    return promise;
}

void Quillet::resetToken() {
    tokenInfo.reset();
    uploadManager()->clearUploadTokens();
}

void Quillet::setClientPreferLang(std::optional<std::string> language) {
    clientPreferLang = language;
    if (language)
        FeedbackClientInfo::setPreferLang(*language);
}

void Quillet::setClientExtraInfo(JsonValue::Object info) {
    clientExtraInfo = std::move(info);
}

void Quillet::getUnreadCount(std::function<void(int)> completion) {
    auto self = shared_from_this();
    fetchTokenInfo()
        .then([self](const FeedbackTokenInfo&) {
            return self->request<DataResponse<FeedbackReplyResponse>>(FeedbackApi{FeedbackApi::GetUnreadList{}});
        })
        .observe([completion](const Promise<DataResponse<FeedbackReplyResponse>>::Result& result) {
            completion(result.index() == 0 ? static_cast<int>(std::get<0>(result).data.unread_list.size()) : 0);
        });
}

void Quillet::getLangs(std::function<void(std::vector<std::string>)> completion) {
    auto self = shared_from_this();
    fetchTokenInfo()
        .then([self](const FeedbackTokenInfo&) {
            return self->request<DataResponse<LangConfigs>>(FeedbackApi{FeedbackApi::GetLangConfig{}});
        })
        .observe([completion](const Promise<DataResponse<LangConfigs>>::Result& result) {
            completion(result.index() == 0 ? std::get<0>(result).data.lang.langs : std::vector<std::string>{});
        });
}

void Quillet::addErrorCode(const std::vector<FeedbackQuestion>& questions, const FeedbackLogFiles& logFiles,
                           std::function<void(bool, std::optional<Error>)> completion) {
    auto self = shared_from_this();
    fetchTokenInfo()
        .then([self, questions, logFiles](const FeedbackTokenInfo& token) {
            auto source = self->dataSource.lock();
            auto extra = source ? textDictionary(source->extraInfo()) : std::map<std::string, std::string>{};
            return FeedbackHelper::errorCodeAdd(token, questions, logFiles, extra);
        })
        .observe([completion](const Promise<std::optional<std::string>>::Result& result) {
            if (result.index() == 0)
                completion(true, std::nullopt);
            else
                completion(false, std::get<1>(result));
        });
}

Promise<Void> Quillet::addErrorCode(const std::vector<FeedbackQuestion>& questions, const FeedbackLogFiles& logFiles) {
    auto [promise, resolver] = Promise<Void>::pending();
    addErrorCode(questions, logFiles, [resolver](bool ok, std::optional<Error> error) {
        if (ok)
            resolver.fulfill(Void{});
        else
            resolver.reject(error ? *error : BaseError::make(""));
    });
    return promise;
}

} // namespace Quillet
