/*
 * Translates batches of events to JSON text and back. Encoding streams the events through one
 * writer and asks for a failure once at the end; decoding parses the whole text first and then
 * checks each event's shape. Both are all or nothing. A round trip keeps the texts but not the
 * value types, since compatibleParams come back as params.
 */
#include "MorvithSDK/Event.h"

#include "Common/Tools/JsonNode.h"
#include "Common/Tools/JsonWriter.h"

namespace Morvith {

namespace {

// The map iterates in key order, so equal maps give the same text whatever order their entries
// were added in.
void writeTexts(json::Writer& writer, const std::map<std::string, std::string>& texts) {
    writer.startObject();
    for (const auto& [key, value] : texts) {
        writer.key(key);
        writer.string(value);
    }
    writer.endObject();
}

void writeEvent(json::Writer& writer, const Event& event) {
    writer.startObject();
    writer.key("event");
    writer.string(event.name);
    if (event.params) {
        writer.key("extra");
        writeTexts(writer, *event.params);
    } else if (event.compatibleParams) {
        // Values go out as JSON strings: the number 3.0 is written as "3.0" and true as "true", so
        // readTexts accepts them later.
        writer.key("extra");
        writer.startObject();
        for (const auto& [key, value] : *event.compatibleParams) {
            writer.key(key);
            // Hands the stored text over directly; description() would build a new string with the
            // same characters.
            if (const auto* text = value.text())
                writer.string(*text);
            else
                writer.string(value.description());
        }
        writer.endObject();
    }
    writer.key("error");
    writer.startObject();
    writer.key("code");
    writer.integer(event.error.code);
    writer.key("msg");
    writer.string(event.error.message);
    if (event.error.details) {
        writer.key("details");
        writeTexts(writer, *event.error.details);
    }
    writer.endObject();
    writer.endObject();
}

std::optional<std::map<std::string, std::string>> readTexts(json::Node node) {
    if (!node.isObject())
        return std::nullopt;
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i < node.size(); ++i) {
        auto value = node.memberValue(i).stringValue();
        // One value that is not a string rejects the whole object: {"a": "1", "b": 2} gives
        // nothing, not a map with only "a".
        if (!value)
            return std::nullopt;
        texts[std::string(node.memberName(i))] = std::string(*value);
    }
    return texts;
}

std::optional<Event> readEvent(json::Node node) {
    if (!node.isObject())
        return std::nullopt;
    auto name = node.member("event");
    auto error = node.member("error");
    if (!name || !error || !name->stringValue() || !error->isObject())
        return std::nullopt;
    Event event;
    event.name = std::string(*name->stringValue());
    // An absent or null "extra" leaves params unset, whereas {} gives an engaged but empty map.
    // Any other type fails the event.
    if (auto extra = node.member("extra"); extra && !extra->isNull()) {
        event.params = readTexts(*extra);
        if (!event.params)
            return std::nullopt;
    }
    auto code = error->member("code");
    auto message = error->member("msg");
    if (!code || !message || !code->int64Value() || !message->stringValue())
        return std::nullopt;
    event.error.code = *code->int64Value();
    event.error.message = std::string(*message->stringValue());
    if (auto details = error->member("details"); details && !details->isNull()) {
        event.error.details = readTexts(*details);
        if (!event.error.details)
            return std::nullopt;
    }
    return event;
}

} // namespace

std::optional<std::string> encodeBatch(const std::vector<const Event*>& events) {
    json::Writer writer;
    writer.startArray();
    for (const Event* event : events)
        writeEvent(writer, *event);
    writer.endArray();
    // Asked once for all events, so a single unwritable text costs the whole batch; no partial
    // array is returned.
    if (writer.failure())
        return std::nullopt;
    return writer.take();
}

std::optional<std::string> encodeBatch(const std::vector<Event>& events) {
    std::vector<const Event*> pointers;
    pointers.reserve(events.size());
    for (const auto& event : events)
        pointers.push_back(&event);
    return encodeBatch(pointers);
}

std::optional<std::vector<Event>> decodeBatch(std::string_view bytes) {
    auto document = json::Document::parse(bytes);
    // An empty array passes and yields an empty vector, which callers can tell apart from the
    // nothing returned for malformed input.
    if (!document.ok() || !document->root().isArray())
        return std::nullopt;
    const json::Node root = document->root();
    std::vector<Event> events;
    events.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        auto event = readEvent(root.element(i));
        // Of three events with a malformed second one, none is returned, not even the first.
        if (!event)
            return std::nullopt;
        events.push_back(std::move(*event));
    }
    return events;
}

} // namespace Morvith
