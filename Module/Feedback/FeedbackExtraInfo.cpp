/*
 * Turns a log id, an optional device id and up to two controlled devices into a flat map of
 * strings.
 */
#include "Module/Feedback/FeedbackExtraInfo.h"

std::map<std::string, std::string> FeedbackExtraInfo::make(const std::string& logCollectId,
                                                           const std::optional<std::string>& deviceId,
                                                           const std::vector<std::string>& lastTwoControlled) {
    // An absent device id still gets its key, with an empty value.
    std::map<std::string, std::string> info{{"log_collect_id", logCollectId},
                                            {"controller_device_id", deviceId.value_or("")}};
    // Two ids {"A", "B"} fill both keys, {"A", "A"} only the first; a list of another length adds
    // none.
    if (lastTwoControlled.size() == 1) {
        if (!lastTwoControlled[0].empty())
            info["controlled_device_id_1"] = lastTwoControlled[0];
    } else if (lastTwoControlled.size() == 2 && !lastTwoControlled[0].empty()) {
        info["controlled_device_id_1"] = lastTwoControlled[0];
        if (!lastTwoControlled[1].empty() && lastTwoControlled[1] != lastTwoControlled[0])
            info["controlled_device_id_2"] = lastTwoControlled[1];
    }
    return info;
}
