/*
 * Converts one window placement record to JSON text and back with RapidJSON. encode streams the
 * members straight into a buffer through writeRect and writeNumber, while decode parses a whole
 * document and picks the members out through readRect and readPair. Both directions are all or
 * nothing: one number that JSON cannot hold, or one member that is absent or of the wrong shape,
 * makes the whole result empty. The member names and the nested pair layout are spelled out in
 * both functions, so a change to one needs the same change in the other.
 */
#include "Common/Tools/DeviceLastWindowInfo.h"

#include <cmath>
#include <cstdint>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Returns false without writing anything for NaN or an infinity, which JSON has no form for;
// callers must then drop the text.
bool writeNumber(Writer& writer, double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    // Whole numbers are written without a fraction, as in [[0,0],[1920,1080]].
    if (value == std::trunc(value) && std::abs(value) < 9.0e15) {
        return writer.Int64(std::int64_t(value));
    }
    return writer.Double(value);
}

bool writeRect(Writer& writer, const char* key, const ScreenRect& rect) {
    writer.Key(key);
    writer.StartArray();
    writer.StartArray();
    // && stops at the first number that fails, but the arrays are still closed below so that the
    // writer's nesting stays balanced.
    const bool origin = writeNumber(writer, rect.x) && writeNumber(writer, rect.y);
    writer.EndArray();
    writer.StartArray();
    const bool size = origin && writeNumber(writer, rect.width) && writeNumber(writer, rect.height);
    writer.EndArray();
    writer.EndArray();
    return origin && size;
}

// Elements after the second are ignored, and numbers held as text are refused.
bool readPair(const rapidjson::Value& value, double& first, double& second) {
    if (!value.IsArray() || value.Size() < 2 || !value[0].IsNumber() || !value[1].IsNumber()) {
        return false;
    }
    first = value[0].GetDouble();
    second = value[1].GetDouble();
    return true;
}

// May leave rect half filled when the second pair fails, so a caller must discard it on false.
bool readRect(const rapidjson::Value& object, const char* key, ScreenRect& rect) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        return false;
    }
    const auto& value = member->value;
    return value.IsArray() && value.Size() >= 2 && readPair(value[0], rect.x, rect.y) &&
           readPair(value[1], rect.width, rect.height);
}

} // namespace

std::optional<std::string> DeviceLastWindowInfo::encode() const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    bool ok = writeRect(writer, "videoRect", videoRect);
    ok = ok && writeRect(writer, "windowRect", windowRect);
    if (ok) {
        writer.Key("screenTitle");
        // The length is passed explicitly, so a title with a zero byte inside is not cut short.
        writer.String(screenTitle.c_str(), rapidjson::SizeType(screenTitle.size()));
    }
    ok = ok && writeRect(writer, "screenRect", screenRect);
    // The buffer holds an unfinished object at this point and is thrown away.
    if (!ok) {
        return std::nullopt;
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<DeviceLastWindowInfo> DeviceLastWindowInfo::decode(std::string_view json) {
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    // Empty input counts as a parse error, and FindMember below may only be called on an object.
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    DeviceLastWindowInfo info;
    const auto title = document.FindMember("screenTitle");
    if (title == document.MemberEnd() || !title->value.IsString()) {
        return std::nullopt;
    }
    info.screenTitle.assign(title->value.GetString(), title->value.GetStringLength());
    if (!readRect(document, "videoRect", info.videoRect) || !readRect(document, "windowRect", info.windowRect) ||
        !readRect(document, "screenRect", info.screenRect)) {
        return std::nullopt;
    }
    return info;
}
