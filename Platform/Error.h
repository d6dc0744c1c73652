#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

// The one error value of the program. The kind is the domain and code; callers test those, never the text.
// A kind may attach details (a service message, the underlying error) as a typed payload.
class Error {
public:
    Error() = default;
    Error(std::string domain, int code, std::string description = {});

    [[nodiscard]] const std::string& domain() const { return domain_; }
    [[nodiscard]] int code() const { return code_; }
    [[nodiscard]] const std::string& description() const { return description_; }

    [[nodiscard]] bool is(std::string_view domain) const { return domain_ == domain; }
    [[nodiscard]] bool is(std::string_view domain, int code) const { return domain_ == domain && code_ == code; }

    template <class T>
    [[nodiscard]] const T* payload() const {
        return payload_ ? std::any_cast<T>(payload_.get()) : nullptr;
    }
    template <class T>
    Error& setPayload(T value) {
        payload_ = std::make_shared<const std::any>(std::move(value));
        return *this;
    }

    // The error this one wraps, when there is one.
    [[nodiscard]] const Error* underlying() const { return underlying_.get(); }
    Error& setUnderlying(const Error& error);

    friend bool operator==(const Error& a, const Error& b) { return a.domain_ == b.domain_ && a.code_ == b.code_; }

private:
    std::string domain_;
    int code_ = 0;
    std::string description_;
    std::shared_ptr<const std::any> payload_;
    std::shared_ptr<const Error> underlying_;
};

// Errors raised by the promise operations themselves.
namespace PromiseError {
inline constexpr std::string_view domain = "PromiseError";
enum Code : int {
    timedOut = 1,
    // Every resolver of a pending promise was released: it can never settle.
    abandoned = 2,
    cancelled = 3,
};
[[nodiscard]] Error make(Code code);
} // namespace PromiseError
