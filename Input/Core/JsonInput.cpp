#include "Input/Core/JsonInput.h"

#include <cstring>

namespace input::json {

ScratchDocument::ScratchDocument()
    : valueAllocator_(valueBuffer_, sizeof valueBuffer_), parseAllocator_(parseBuffer_, sizeof parseBuffer_),
      document_(&valueAllocator_, sizeof parseBuffer_ / 2, &parseAllocator_) {}

bool ScratchDocument::parse(std::string_view text) {
    // A raw NUL never occurs in a JSON text, and the reader would take it for the end of the input.
    if (text.empty() || std::memchr(text.data(), '\0', text.size()) != nullptr)
        return false;
    // Iterative parsing keeps deeply nested input from exhausting the stack.
    document_.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document_.HasParseError();
}

const rapidjson::Value* findMember(const rapidjson::Value& object, std::string_view name) {
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const rapidjson::Value& key = it->name;
        if (std::string_view(key.GetString(), key.GetStringLength()) == name)
            return &it->value;
    }
    return nullptr;
}

MemberState readInt32(const rapidjson::Value& object, std::string_view name, int32_t& out) {
    const rapidjson::Value* value = findMember(object, name);
    if (value == nullptr)
        return MemberState::absent;
    if (!value->IsInt())
        return MemberState::malformed;
    out = value->GetInt();
    return MemberState::present;
}

std::optional<std::string_view> readString(const rapidjson::Value& object, std::string_view name) {
    const rapidjson::Value* value = findMember(object, name);
    if (value == nullptr || !value->IsString())
        return std::nullopt;
    return std::string_view(value->GetString(), value->GetStringLength());
}

} // namespace input::json
