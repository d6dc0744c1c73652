#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"

namespace {

// The engine's result codes travel as errors of this domain.
constexpr std::string_view kStreamerErrorDomain = "StreamerError";

std::string debugDescription(const Error& error) {
    std::string text =
        "Error Domain=" + error.domain() + " Code=" + std::to_string(error.code()) + " \"" + error.description() + "\"";
    if (const Error* underlying = error.underlying())
        text += " UserInfo={NSUnderlyingError=" + debugDescription(*underlying) + "}";
    return text;
}

} // namespace

std::optional<StatisticsErrorInfo>
StatisticsEvent::errorInfo(const std::optional<Error>& error,
                           const std::optional<std::map<std::string, std::string>>& extra) {
    if (!error)
        return std::nullopt;
    StatisticsErrorInfo info;
    if (const APIError* service = APIError::from(*error)) {
        info.code = service->code().value_or(-1);
        info.message = service->msg().value_or("");
        if (auto data = service->data()) {
            std::map<std::string, std::string> details;
            for (size_t i = 0; i < data->detail.size(); ++i) {
                const auto& entry = data->detail[i];
                std::string location;
                for (const auto& part : entry.loc)
                    location += part;
                const std::string index = std::to_string(i);
                details["loc" + index] = location;
                details["msg" + index] = entry.msg;
                details["type" + index] = entry.type;
            }
            info.details = std::move(details);
        }
    } else if (error->is(kStreamerErrorDomain)) {
        info.code = error->code();
        info.message = error->description();
    } else {
        info.code = error->code();
        info.message = error->description();
        info.details = std::map<std::string, std::string>{{"errorDetail", debugDescription(*error)}};
    }
    if (extra && info.details) {
        for (const auto& [key, value] : *extra) {
            auto [entry, inserted] = info.details->try_emplace(key, value);
            if (!inserted)
                entry->second += "  " + value;
        }
    }
    return info;
}
