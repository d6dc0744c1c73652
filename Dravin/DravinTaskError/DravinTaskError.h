#pragma once

#include "Dravin/DravinURLRequest.h"
#include "Platform/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Dravin {

enum class BadRequestErrorReason {
    tooManyFops,
    requireUploadFile,
    encodeTypeInvalid,
    fileSizeInvalid,
    fileTypeInvalid,
    reviewTypeInvalid,
    fileTypeInvalidWithTips,
    invalidUploadOffsetHeader,
    uploadLengthOutOfLimit,
    requestUnCreate,
};
enum class UnauthorizedErrorReason {
    requireToken,
    requiredArgument,
    invalidToken,
    invalidArgument,
    fileIsVerifying,
    fileIsRefused,
};
enum class ForbiddenErrorReason {
    signatureNotMatch,
    tokenTimeout,
    methodNotMatch,
    urlNotMatch,
    fileIsExpired,
    fopNotAllowed,
    fileNotCompleted,
    modifyCompletedFileForbidden,
    uploadedImageCorrupted,
    invalidArgument,
    fopNotSupported,
    methodNotAllowed,
};
enum class NotFoundErrorReason { projectNotFound, fileNotFound, fileIsExpired };
// The position gives the status: 500 + position.
enum class ServerErrorReason {
    InternalServerError,
    NotImplemented,
    BadGateway,
    ServiceUnavailable,
    GatewayTimeout,
    HTTPVersionNotSupported,
};
enum class UnknowErrorReason { unknown };
enum class ResponseErrorReason { responseBodyEmpty };

// Why an upload failed: a case chosen by the reply's status, a reason chosen by the file store's error name, the
// request that was sent (never quoted with its token) and the transport error, if any.
class DravinTaskError final {
public:
    enum class Kind {
        requestError,
        unauthorizedError,
        forbiddenError,
        notFoundError,
        serverError,
        unknowError,
        responseError
    };
    using Reason = std::variant<BadRequestErrorReason, UnauthorizedErrorReason, ForbiddenErrorReason,
                                NotFoundErrorReason, ServerErrorReason, UnknowErrorReason, ResponseErrorReason>;

    static constexpr std::string_view kDomain = "Dravin.DravinTaskError";
    // Stands for the token wherever a message would show it.
    static constexpr std::string_view kTokenPlaceholder = "<token>";

    // The failure a finished request stands for, or nothing when the reply is a success (status 200 with a body
    // that is text). `bodyText` is absent when the body is not UTF-8.
    [[nodiscard]] static std::optional<DravinTaskError> make(int statusCode,
                                                             const std::optional<DravinURLRequest>& request,
                                                             const std::optional<std::string>& bodyText,
                                                             const std::optional<Error>& error);
    // A failure without a usable reply: the transport's error, or a status the mapping does not know.
    [[nodiscard]] static DravinTaskError unknown(std::optional<Error> error, std::int64_t errorCode);
    // The reason for a status from 500 to 505.
    [[nodiscard]] static ServerErrorReason serverErrorReason(int statusCode);

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(reason_.index()); }
    [[nodiscard]] const Reason& reason() const { return reason_; }
    template <class R> [[nodiscard]] std::optional<R> reasonAs() const {
        if (const auto* r = std::get_if<R>(&reason_))
            return *r;
        return std::nullopt;
    }
    [[nodiscard]] const std::optional<DravinURLRequest>& request() const { return request_; }
    [[nodiscard]] const std::optional<Error>& underlyingError() const { return error_; }

    [[nodiscard]] std::int64_t errorCode() const;
    [[nodiscard]] std::string errorDescription() const;
    // The error value handed to callers that take any error: this domain, errorCode() and errorDescription(),
    // with this error as payload.
    [[nodiscard]] Error asError() const;

    // "The Request url:…, httpMethod: …, Token:…, Body:…"
    [[nodiscard]] static std::string requestSummary(const std::optional<DravinURLRequest>& request);
    [[nodiscard]] static std::string headerList(const std::optional<DravinURLRequest>& request);
    [[nodiscard]] static std::string tokenField(const std::optional<DravinURLRequest>& request);
    [[nodiscard]] static std::string errorText(const std::optional<Error>& error);

private:
    DravinTaskError(Reason reason, std::optional<DravinURLRequest> request, std::optional<Error> error,
                    std::int64_t unknownCode = 0)
        : reason_(reason), request_(std::move(request)), error_(std::move(error)), unknownCode_(unknownCode) {}

    Reason reason_;
    std::optional<DravinURLRequest> request_;
    std::optional<Error> error_;
    std::int64_t unknownCode_ = 0;
};

// Options declared for clients; nothing in the library reads them.
struct DravinTaskOptionsInfoItem {
    struct Retry {
        int count = 0;
    };
    std::variant<Retry> value;
};
struct DravinTaskParsedOptionsInfo {
    int retryCount = 0;
};

} // namespace Dravin
