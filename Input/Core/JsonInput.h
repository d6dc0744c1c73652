#pragma once

#include <cstdint>
#include <optional>
#include <rapidjson/document.h>
#include <string_view>

namespace input::json {

// A document for one short event text. Its first allocations come from buffers inside the object, so parsing a
// captured event costs no heap allocation on the hot input path.
class ScratchDocument final {
public:
    ScratchDocument();
    ScratchDocument(const ScratchDocument&) = delete;
    ScratchDocument& operator=(const ScratchDocument&) = delete;

    // True when the whole text is exactly one JSON value (only whitespace may follow it).
    [[nodiscard]] bool parse(std::string_view text);
    [[nodiscard]] const rapidjson::Value& root() const { return document_; }

private:
    using Allocator = rapidjson::MemoryPoolAllocator<>;

    alignas(8) char valueBuffer_[1024];
    alignas(8) char parseBuffer_[512];
    Allocator valueAllocator_;
    Allocator parseAllocator_;
    rapidjson::GenericDocument<rapidjson::UTF8<>, Allocator, Allocator> document_;
};

enum class MemberState { absent, present, malformed };

// Looks a member up by exact name; null when the value is not an object or has no such member.
[[nodiscard]] const rapidjson::Value* findMember(const rapidjson::Value& object, std::string_view name);

// Reads a member that must be a 32-bit integer: `malformed` when it is there with any other type or range.
[[nodiscard]] MemberState readInt32(const rapidjson::Value& object, std::string_view name, int32_t& out);

// The member's text when it is a string; none when it is absent or of another type.
[[nodiscard]] std::optional<std::string_view> readString(const rapidjson::Value& object, std::string_view name);

} // namespace input::json
