#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What tells the feedback service which devices and which log collection a feedback belongs to.
struct FeedbackExtraInfo {
    // `lastTwoControlled` oldest first; a repeated or empty id is left out.
    [[nodiscard]] static std::map<std::string, std::string> make(const std::string& logCollectId,
                                                                 const std::optional<std::string>& deviceId,
                                                                 const std::vector<std::string>& lastTwoControlled);
};
