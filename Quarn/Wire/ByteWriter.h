#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarn::wire {

// Builds a payload in network byte order.
class ByteWriter final {
public:
    ByteWriter& u8(uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    ByteWriter& u32(uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    ByteWriter& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
    ByteWriter& u64(uint64_t value) {
        u32(static_cast<uint32_t>(value >> 32));
        return u32(static_cast<uint32_t>(value));
    }
    ByteWriter& raw(const void* data, size_t length) {
        auto* begin = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), begin, begin + length);
        return *this;
    }
    ByteWriter& raw(std::string_view text) { return raw(text.data(), text.size()); }

    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace quarn::wire
