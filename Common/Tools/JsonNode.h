#pragma once

#include "Platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace json {

enum class Kind { null, boolean, number, string, array, object };

// A read-only view of one value of a parsed document; valid while its Document lives.
class Node final {
public:
    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool isNull() const { return kind() == Kind::null; }
    [[nodiscard]] bool isObject() const { return kind() == Kind::object; }
    [[nodiscard]] bool isArray() const { return kind() == Kind::array; }

    [[nodiscard]] std::optional<bool> boolValue() const;
    // Whole numbers only (5 and 5.0, not 5.5), within the range of the type.
    [[nodiscard]] std::optional<std::int64_t> int64Value() const;
    [[nodiscard]] std::optional<std::uint64_t> uint64Value() const;
    [[nodiscard]] std::optional<double> doubleValue() const;
    [[nodiscard]] std::optional<std::string_view> stringValue() const;

    // Elements of an array or members of an object; 0 for anything else.
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] Node element(std::size_t index) const;
    // The first member of that name of an object; nothing when absent or when this is not an object.
    [[nodiscard]] std::optional<Node> member(std::string_view name) const;
    [[nodiscard]] std::string_view memberName(std::size_t index) const;
    [[nodiscard]] Node memberValue(std::size_t index) const;

private:
    friend class Document;
    explicit Node(const void* value) : value_(value) {}
    const void* value_;
};

// A parsed JSON text. Parsing is strict: one value, nothing after it but white space, valid UTF-8, and nesting no
// deeper than kMaxDepth. Failures are DecodingError.dataCorrupted errors.
class Document final {
public:
    static constexpr int kMaxDepth = 256;

    [[nodiscard]] static Result<Document> parse(std::string_view text);
    [[nodiscard]] static Result<Document> parse(std::span<const std::uint8_t> bytes);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    [[nodiscard]] Node root() const;

private:
    struct Impl;
    explicit Document(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace json
