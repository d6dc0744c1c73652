/*
 * Sorts a failed reply into a typed error and converts that error back to a numeric code or a
 * plain Error. make looks at the status first and then, for 400, 401, 403 and 404, compares the
 * body with the server's known phrases. Whatever matches nothing becomes an unknown error that
 * keeps its status code. errorCode derives the number from the stored reason, so a new reason or
 * status has to be handled in both directions.
 */
#include "Dravin/DravinTaskError/DravinTaskError.h"

#include <array>
#include <utility>

namespace Dravin {

namespace {

// Callers name R explicitly because it can't be deduced from a nested braced list. The comparison
// is exact and case-sensitive, so a phrase with a trailing newline doesn't match.
template <class R>
std::optional<R> lookup(std::string_view text, std::initializer_list<std::pair<std::string_view, R>> names) {
    for (const auto& [name, reason] : names) {
        if (text == name)
            return reason;
    }
    return std::nullopt;
}

std::optional<BadRequestErrorReason> badRequestReason(std::string_view text) {
    using R = BadRequestErrorReason;
    if (auto reason = lookup<R>(text, {{"Too Many Fops", R::tooManyFops},
                                       {"Require Upload File", R::requireUploadFile},
                                       {"Encode Type Invalid", R::encodeTypeInvalid},
                                       {"File Size Invalid", R::fileSizeInvalid},
                                       {"File Type Invalid", R::fileTypeInvalid},
                                       {"Invalid Upload-Offset Header", R::invalidUploadOffsetHeader},
                                       {"Upload Length Out Of Limit", R::uploadLengthOutOfLimit}}))
        return reason;
    // This phrase continues with varying details, so only its start is compared. "File Type
    // Invalid, Mime Should Be image/png" misses the exact entry "File Type Invalid" above and is
    // caught here.
    if (text.starts_with("File Type Invalid, Mime Should"))
        return R::fileTypeInvalidWithTips;
    return std::nullopt;
}

std::optional<UnauthorizedErrorReason> unauthorizedReason(std::string_view text) {
    using R = UnauthorizedErrorReason;
    return lookup<R>(text, {{"Require Token", R::requireToken},
                            {"Require Argument", R::requiredArgument},
                            {"Invalid Token", R::invalidToken},
                            {"Invalid Argument", R::invalidArgument},
                            {"File Is Verifying", R::fileIsVerifying},
                            {"File Is Refused", R::fileIsRefused}});
}

std::optional<ForbiddenErrorReason> forbiddenReason(std::string_view text) {
    using R = ForbiddenErrorReason;
    return lookup<R>(text, {{"Signature Not Match", R::signatureNotMatch},
                            {"Token Timeout", R::tokenTimeout},
                            {"Method Not Match", R::methodNotMatch},
                            {"URL Not Match", R::urlNotMatch},
                            {"File Is Expired", R::fileIsExpired},
                            {"Fop Op Not Allowed", R::fopNotAllowed},
                            {"File Not Completed", R::fileNotCompleted},
                            {"Cannot Modify Completed File", R::modifyCompletedFileForbidden},
                            {"Uploaded image is corrupted", R::uploadedImageCorrupted},
                            {"Invalid Argument", R::invalidArgument},
                            {"Op Not Support", R::fopNotSupported}});
}

// "File Is Expired" is also a phrase of the 403 table, and the status decides which reason it
// becomes.
std::optional<NotFoundErrorReason> notFoundReason(std::string_view text) {
    using R = NotFoundErrorReason;
    return lookup<R>(text, {{"Project Not Found", R::projectNotFound},
                            {"File Not Found", R::fileNotFound},
                            {"File Is Expired", R::fileIsExpired}});
}

} // namespace

// Returns nothing only for status 200 with both a readable body and a request. The caller must
// then supply an error of its own, as DravinTask::handleFailedResponse does.
std::optional<DravinTaskError> DravinTaskError::make(int statusCode, const std::optional<DravinURLRequest>& request,
                                                     const std::optional<std::string>& bodyText,
                                                     const std::optional<Error>& error) {
    // These two checks come first because the code below reads the body and attaches the request.
    if (!bodyText)
        return DravinTaskError(ResponseErrorReason::responseBodyEmpty, std::nullopt, std::nullopt);
    if (!request)
        return DravinTaskError(BadRequestErrorReason::requestUnCreate, std::nullopt, error);

    const std::string_view text = *bodyText;
    switch (statusCode) {
    case 200:
        return std::nullopt;
    case 400:
        if (auto reason = badRequestReason(text))
            return DravinTaskError(*reason, request, error);
        // An unlisted phrase leaves the switch and becomes unknown, so a 400 with new wording
        // still reports 400 but has no specific reason.
        break;
    case 401:
        if (auto reason = unauthorizedReason(text))
            return DravinTaskError(*reason, request, error);
        break;
    case 403:
        if (auto reason = forbiddenReason(text))
            return DravinTaskError(*reason, request, error);
        break;
    case 404:
        if (auto reason = notFoundReason(text))
            return DravinTaskError(*reason, request, error);
        break;
    // The status alone decides here, and the body isn't compared.
    case 405:
        return DravinTaskError(ForbiddenErrorReason::methodNotAllowed, request, error);
    // Shares its reason with the 400 phrase "File Size Invalid", so errorCode gives 400 for both.
    case 413:
        return DravinTaskError(BadRequestErrorReason::fileSizeInvalid, request, error);
    default:
        // The upper bound matches the reasons that serverErrorReason can form. A 507 is reported
        // as unknown with code 507.
        if (statusCode >= 500 && statusCode <= 505)
            return DravinTaskError(serverErrorReason(statusCode), request, error);
        break;
    }
    return unknown(error, statusCode);
}

// No request is stored, so the description of an unknown error has just the code and the
// underlying error.
DravinTaskError DravinTaskError::unknown(std::optional<Error> error, std::int64_t errorCode) {
    return DravinTaskError(UnknowErrorReason::unknown, std::nullopt, std::move(error), errorCode);
}

// The enum's values must equal the status minus 500: 503 gives the value 3, and errorCode adds 500
// to get 503 back. Callers check the range first, as the cast doesn't.
ServerErrorReason DravinTaskError::serverErrorReason(int statusCode) {
    return static_cast<ServerErrorReason>(statusCode - 500);
}

// Two reasons differ from the code of their kind: requestUnCreate gives -1 because no request was
// there to be answered, and methodNotAllowed gives 405 instead of 403.
std::int64_t DravinTaskError::errorCode() const {
    switch (kind()) {
    case Kind::requestError:
        return std::get<BadRequestErrorReason>(reason_) == BadRequestErrorReason::requestUnCreate ? -1 : 400;
    case Kind::unauthorizedError:
        return 401;
    case Kind::forbiddenError:
        return std::get<ForbiddenErrorReason>(reason_) == ForbiddenErrorReason::methodNotAllowed ? 405 : 403;
    case Kind::notFoundError:
        return 404;
    case Kind::serverError:
        return 500 + static_cast<std::int64_t>(std::get<ServerErrorReason>(reason_));
    case Kind::unknowError:
        return unknownCode_;
    case Kind::responseError:
        return -1;
    }
    return -1;
}

// The payload carries this typed error along, so a receiver of the plain Error isn't limited to
// the code and the text.
Error DravinTaskError::asError() const {
    Error error(std::string(kDomain), static_cast<int>(errorCode()), errorDescription());
    error.setPayload(*this);
    return error;
}

} // namespace Dravin
