#include "Quillet/FeedbackHelper.h"

#include "Quillet/Quillet.h"

namespace Quillet::FeedbackHelper {

namespace {

Promise<FeedbackLogFiles> upload(const FeedbackTokenInfo& token, const FeedbackLogFiles& logFiles,
                                 FeedbackUploadFilePurpose purpose) {
    return Quillet::shared()->uploadManager()->uploadLogFiles(logFiles, token, purpose);
}

} // namespace

Promise<std::vector<FeedbackCustomQuestion>> getCustomQuestions(const FeedbackTokenInfo& token) {
    currentTokenInfo() = token;
    return requestFeedbackApi<DataResponse<GetCustomQuestionResponse>>(FeedbackApi{FeedbackApi::GetCustomQuestions{}})
        .map([](const DataResponse<GetCustomQuestionResponse>& reply) { return reply.data.questions; });
}

Promise<std::int64_t> addFeedback(const FeedbackTokenInfo& token, const std::vector<FeedbackQuestion>& questions,
                                  const FeedbackLogFiles& logFiles,
                                  const std::map<std::string, std::string>& clientExtraInfo) {
    return upload(token, logFiles, FeedbackUploadFilePurpose::normal)
        .then([token, questions, clientExtraInfo](const FeedbackLogFiles& stored) {
            currentTokenInfo() = token;
            return requestFeedbackApi<DataResponse<AddFeedbackResponse>>(
                FeedbackApi{FeedbackApi::Add{questions, stored, clientExtraInfo}});
        })
        .map([](const DataResponse<AddFeedbackResponse>& reply) { return reply.data.id; });
}

Promise<std::string> stash(const FeedbackTokenInfo& token, const FeedbackLogFiles& logFiles,
                           const std::map<std::string, std::string>& clientExtraInfo, std::optional<FeedbackPage> page,
                           std::optional<bool> noRedirect) {
    return upload(token, logFiles, FeedbackUploadFilePurpose::normal)
        .then([token, clientExtraInfo, page, noRedirect](const FeedbackLogFiles& stored) {
            currentTokenInfo() = token;
            return requestFeedbackApi<DataResponse<StashResponse>>(
                FeedbackApi{FeedbackApi::Stash{stored, clientExtraInfo, page, noRedirect}});
        })
        .map([](const DataResponse<StashResponse>& reply) { return reply.data.fbUrl; });
}

Promise<std::optional<std::string>> errorCodeAdd(const FeedbackTokenInfo& token,
                                                 const std::vector<FeedbackQuestion>& questions,
                                                 const FeedbackLogFiles& logFiles,
                                                 const std::map<std::string, std::string>& extraInfo) {
    return upload(token, logFiles, FeedbackUploadFilePurpose::errorCode)
        .then([token, questions, extraInfo](const FeedbackLogFiles& stored) {
            currentTokenInfo() = token;
            return requestFeedbackApi<DataResponse<AddErrorCodeResponse>>(
                FeedbackApi{FeedbackApi::ErrorCodeAdd{questions, stored, extraInfo}});
        })
        .map([](const DataResponse<AddErrorCodeResponse>& reply) { return reply.data.id; });
}

} // namespace Quillet::FeedbackHelper
