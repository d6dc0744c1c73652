#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Extension/RawEnum.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

// What travels towards the feedback service.
namespace Quillet {

enum class FeedbackClientLogEvent { pageShowTime, pageLoadError };
enum class FeedbackCustomQuestionType { enumType, text };
enum class FeedbackPage { main, list, add };

struct FeedbackClientLogData {
    std::string fromPage;
    std::string toPage;
    std::optional<std::int64_t> deltaTime;
    std::optional<std::string> errorMsg;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("from_page", &FeedbackClientLogData::fromPage),
                          json::field("to_page", &FeedbackClientLogData::toPage),
                          json::field("delta_time", &FeedbackClientLogData::deltaTime),
                          json::field("error_msg", &FeedbackClientLogData::errorMsg)};
    }
};

// One client event. Made without a time it carries the moment it was made, in whole milliseconds since 1970.
struct FeedbackClientLog {
    FeedbackClientLog();
    FeedbackClientLog(std::optional<FeedbackClientLogEvent> event, FeedbackClientLogData data);

    std::optional<FeedbackClientLogEvent> event;
    std::int64_t time = 0;
    FeedbackClientLogData data;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("event", &FeedbackClientLog::event),
                          json::field("time", &FeedbackClientLog::time), json::field("data", &FeedbackClientLog::data)};
    }
};

// Milliseconds since 1970 on the dispatch clock, cut to a whole number.
[[nodiscard]] std::int64_t nowMilliseconds();

struct FeedbackCustomAnswers {
    std::optional<std::string> desc;
    std::string key;
    std::optional<std::string> showQuestionName;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("desc", &FeedbackCustomAnswers::desc),
                          json::field("value", &FeedbackCustomAnswers::key),
                          json::field("show_question_name", &FeedbackCustomAnswers::showQuestionName)};
    }
};

struct FeedbackCustomQuestion {
    FeedbackCustomQuestionType type = FeedbackCustomQuestionType::text;
    std::string key;
    std::int64_t required = 0;
    std::string question;
    std::int64_t multiple = 0;
    std::vector<FeedbackCustomAnswers> answers;
    std::int64_t maxLength = 0;
    std::optional<std::string> hintWords;
    std::int64_t hidden = 0;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("type", &FeedbackCustomQuestion::type),
                          json::field("name", &FeedbackCustomQuestion::key),
                          json::field("required", &FeedbackCustomQuestion::required),
                          json::field("question", &FeedbackCustomQuestion::question),
                          json::field("multiple", &FeedbackCustomQuestion::multiple),
                          json::field("answers", &FeedbackCustomQuestion::answers),
                          json::field("max_len", &FeedbackCustomQuestion::maxLength),
                          json::field("hint_words", &FeedbackCustomQuestion::hintWords),
                          json::field("hidden", &FeedbackCustomQuestion::hidden)};
    }
};

// An answer: one text or a list of texts. Read from the bare value; written as {"string":…} or {"array":…}.
struct AnyCodable {
    std::variant<std::string, std::vector<std::string>> value;
};

namespace AnyCodableError {
inline constexpr std::string_view domain = "Quillet.AnyCodable.AnyCodableError";
enum Code : int { missingValue = 1 };
} // namespace AnyCodableError

struct FeedbackQuestion {
    FeedbackQuestion(std::string key, AnyCodable answer) : key(std::move(key)), answer(std::move(answer)) {}
    // The question "content" with a text answer.
    explicit FeedbackQuestion(std::string content) : key("content"), answer{std::move(content)} {}
    std::string key;
    AnyCodable answer;
};

// A log file: a local file before upload, the stored copy after it. Shared by reference.
struct FeedbackLogFile {
    FeedbackLogFile() = default;
    FeedbackLogFile(std::string showName, std::string fileUrl)
        : showName(std::move(showName)), fileUrl(std::move(fileUrl)) {}
    std::string showName;
    // A "file://" address before upload, the stored file's address after it.
    std::string fileUrl;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("show_name", &FeedbackLogFile::showName),
                          json::field("url", &FeedbackLogFile::fileUrl)};
    }
};
using FeedbackLogFiles = std::vector<std::shared_ptr<FeedbackLogFile>>;

// "file://" + the path, percent-escaped where a URL needs it.
[[nodiscard]] std::string fileURLText(const std::string& path);
// The local path of a "file://" address; nothing for any other address.
[[nodiscard]] std::optional<std::string> filePath(const std::string& url);

} // namespace Quillet

template <> struct RawValues<Quillet::FeedbackClientLogEvent> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::FeedbackClientLogEvent>>(
        {{Quillet::FeedbackClientLogEvent::pageShowTime, "page_show_time"},
         {Quillet::FeedbackClientLogEvent::pageLoadError, "page_load_error"}});
};
template <> struct RawValues<Quillet::FeedbackCustomQuestionType> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::FeedbackCustomQuestionType>>(
        {{Quillet::FeedbackCustomQuestionType::enumType, "enum"}, {Quillet::FeedbackCustomQuestionType::text, "text"}});
};
template <> struct RawValues<Quillet::FeedbackPage> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::FeedbackPage>>({{Quillet::FeedbackPage::main, "main"},
                                                                                 {Quillet::FeedbackPage::list, "list"},
                                                                                 {Quillet::FeedbackPage::add, "add"}});
};

namespace json {
template <> struct Codec<Quillet::AnyCodable> {
    static bool decode(Node node, Quillet::AnyCodable& out, Decoder& decoder);
    static void encode(Writer& writer, const Quillet::AnyCodable& value);
};
} // namespace json
