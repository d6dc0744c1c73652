#pragma once

#include "Platform/Promise.h"
#include "Quillet/FeedbackApi.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Chains of a log-file upload and one service operation.
namespace Quillet::FeedbackHelper {

[[nodiscard]] Promise<std::vector<FeedbackCustomQuestion>> getCustomQuestions(const FeedbackTokenInfo& token);
[[nodiscard]] Promise<std::int64_t> addFeedback(const FeedbackTokenInfo& token,
                                                const std::vector<FeedbackQuestion>& questions,
                                                const FeedbackLogFiles& logFiles,
                                                const std::map<std::string, std::string>& clientExtraInfo);
[[nodiscard]] Promise<std::string> stash(const FeedbackTokenInfo& token, const FeedbackLogFiles& logFiles,
                                         const std::map<std::string, std::string>& clientExtraInfo,
                                         std::optional<FeedbackPage> page, std::optional<bool> noRedirect);
// The log files go up with the error-code token.
[[nodiscard]] Promise<std::optional<std::string>> errorCodeAdd(const FeedbackTokenInfo& token,
                                                               const std::vector<FeedbackQuestion>& questions,
                                                               const FeedbackLogFiles& logFiles,
                                                               const std::map<std::string, std::string>& extraInfo);

} // namespace Quillet::FeedbackHelper
