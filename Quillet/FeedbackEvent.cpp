#include "Quillet/FeedbackEvent.h"

#include "Quillet/BaseError.h"

namespace Quillet {

namespace {

std::optional<std::string> text(const JsonValue::Object& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || !it->second.string())
        return std::nullopt;
    return *it->second.string();
}

} // namespace

FeedbackEvent FeedbackEvent::fromPage(const std::string& event, const JsonValue::Object& params) {
    if (auto type = text(params, "type"); type && fromRawValue<EventType>(*type)) {
        const EventType kind = *fromRawValue<EventType>(*type);
        if (event == "feedback_success")
            return {FeedbackSuccess{kind, params}};
        if (event == "feedback_fail")
            return {FeedbackFail{kind, text(params, "message"), params}};
        return {Unknown{event, params}};
    }
    if (auto path = FeedbackPath::fromPath(text(params, "page_path"))) {
        if (event == "page_load_fail")
            return {PageLoadResult{*path, BaseError::make(text(params, "message").value_or("")), params}};
        if (event == "page_load_success")
            return {PageLoadResult{*path, std::nullopt, params}};
    }
    return {Unknown{event, params}};
}

} // namespace Quillet
