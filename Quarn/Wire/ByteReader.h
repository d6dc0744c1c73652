#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn::wire {

// Reads a payload in network byte order. Reading past the end fails the reader for good; callers check ok().
class ByteReader final {
public:
    ByteReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    uint8_t u8() {
        if (!need(1))
            return 0;
        return data_[position_++];
    }
    uint32_t u32() {
        if (!need(4))
            return 0;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | data_[position_++];
        return value;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() {
        const uint64_t high = u32();
        return (high << 32) | u32();
    }
    // The next `length` bytes, or null (and a failed reader) when fewer are left.
    const uint8_t* bytes(size_t length) {
        if (!need(length))
            return nullptr;
        const uint8_t* start = data_ + position_;
        position_ += length;
        return start;
    }
    std::string rest() {
        std::string text(reinterpret_cast<const char*>(data_ + position_), length_ - position_);
        position_ = length_;
        return text;
    }

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] size_t remaining() const { return length_ - position_; }
    [[nodiscard]] const uint8_t* current() const { return data_ + position_; }

private:
    bool need(size_t count) {
        if (!ok_ || length_ - position_ < count) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const uint8_t* data_;
    size_t length_;
    size_t position_ = 0;
    bool ok_ = true;
};

} // namespace quarn::wire
