#pragma once

#include "Common/Tools/JsonValue.h"
#include "Extension/RawEnum.h"
#include "Platform/Error.h"
#include "Quillet/FeedbackPath.h"

#include <optional>
#include <string>
#include <variant>

namespace Quillet {

enum class FeedbackPageTheme { autoTheme, light, dark };

// What the portal's page reports to the host.
struct FeedbackEvent {
    enum class EventType { add, append };
    using Params = std::optional<JsonValue::Object>;

    struct FeedbackSuccess {
        EventType type;
        Params eventParams;
    };
    struct FeedbackFail {
        EventType type;
        std::optional<std::string> message;
        Params eventParams;
    };
    struct PageLoadResult {
        FeedbackPath path;
        // Nothing on success.
        std::optional<Error> failure;
        Params eventParams;
    };
    struct Unknown {
        std::string event;
        Params eventParams;
    };
    std::variant<FeedbackSuccess, FeedbackFail, PageLoadResult, Unknown> value;

    // The event a page message names; also tells whether the page reported a page of its own.
    [[nodiscard]] static FeedbackEvent fromPage(const std::string& event, const JsonValue::Object& params);
};

} // namespace Quillet

template <> struct RawValues<Quillet::FeedbackEvent::EventType> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::FeedbackEvent::EventType>>(
        {{Quillet::FeedbackEvent::EventType::add, "add"}, {Quillet::FeedbackEvent::EventType::append, "append"}});
};
template <> struct RawValues<Quillet::FeedbackPageTheme> {
    static constexpr auto cases =
        std::to_array<RawCase<Quillet::FeedbackPageTheme>>({{Quillet::FeedbackPageTheme::autoTheme, "auto"},
                                                            {Quillet::FeedbackPageTheme::light, "light"},
                                                            {Quillet::FeedbackPageTheme::dark, "dark"}});
};
