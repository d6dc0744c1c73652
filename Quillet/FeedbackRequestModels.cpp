/*
 * Stamps client log events with the wall clock, turns local paths into file addresses and back,
 * and reads and writes question answers as JSON.
 */
#include "Quillet/FeedbackRequestModels.h"

#include "Dravin/WebURL.h"
#include "Platform/Clock.h"

namespace Quillet {

std::int64_t nowMilliseconds() {
    // The cast drops the fraction: a wall time of 12.3456 s gives 12345.
    return static_cast<std::int64_t>(Clock::current().wallTime() * 1000.0);
}

FeedbackClientLog::FeedbackClientLog() : time(nowMilliseconds()) {}

FeedbackClientLog::FeedbackClientLog(std::optional<FeedbackClientLogEvent> event, FeedbackClientLogData data)
    : event(event), time(nowMilliseconds()), data(std::move(data)) {}

// A mark outside the kept set, such as ? or #, is escaped, so it cannot end the path when filePath
// parses the address again.
std::string fileURLText(const std::string& path) {
    return "file://" + Dravin::percentEscaped(path, "/-._~!$&'()*+,;=:@");
}

std::optional<std::string> filePath(const std::string& url) {
    auto parsed = Dravin::WebURL::parse(url);
    if (!parsed || !parsed->isFileURL())
        return std::nullopt;
    // An escape that cannot be decoded and an empty path both count as no path.
    auto path = Dravin::percentDecoded(parsed->rawPath());
    if (!path || path->empty())
        return std::nullopt;
    return path;
}

} // namespace Quillet

namespace json {

bool Codec<Quillet::AnyCodable>::decode(Node node, Quillet::AnyCodable& out, Decoder& decoder) {
    if (auto text = node.stringValue()) {
        out.value = std::string(*text);
        return true;
    }
    if (node.isArray()) {
        std::vector<std::string> values;
        // One element that is not text rejects the whole list: ["a", 1] stops at the second
        // element and fails, while [] is taken as an empty list.
        bool allTexts = true;
        for (size_t i = 0; i < node.size() && allTexts; ++i) {
            auto text = node.element(i).stringValue();
            allTexts = text.has_value();
            if (text)
                values.emplace_back(*text);
        }
        if (allTexts) {
            out.value = std::move(values);
            return true;
        }
    }
    return decoder.fail(valueNotFound, "missingValue");
}

void Codec<Quillet::AnyCodable>::encode(Writer& writer, const Quillet::AnyCodable& value) {
    writer.startObject();
    if (const auto* text = std::get_if<std::string>(&value.value)) {
        writer.key("string");
        writer.string(*text);
    } else {
        writer.key("array");
        Codec<std::vector<std::string>>::encode(writer, std::get<std::vector<std::string>>(value.value));
    }
    writer.endObject();
}

} // namespace json
