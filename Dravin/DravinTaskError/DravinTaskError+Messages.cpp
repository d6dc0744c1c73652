/*
 * Turns a DravinTaskError into the text shown to people and written to logs. The reason picks a
 * fixed opening sentence and a form, and the form decides which details of the request follow it.
 * The underlying error closes the text after the same label, or "nil" stands there when there is
 * none. Authorization values are replaced by a placeholder wherever headers or the token are
 * printed, while the URL and a readable body are printed as they are.
 */
#include "Dravin/Dravin.h"
#include "Dravin/DravinTaskError/DravinTaskError.h"
#include "Dravin/WebURL.h"

#include <cstdio>

namespace Dravin {

namespace {

// The full-width colon the file store's clients have always written after "ErrorMsg".
constexpr std::string_view kErrorMsg = "ErrorMsg\xEF\xBC\x9A";

// A text as a quoted literal, quotes, backslashes and control characters escaped.
std::string quotedLiteral(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass
        // the test for being below 0x20. As unsigned values they are 0x80 or more and are copied
        // unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escape[12];
                std::snprintf(escape, sizeof escape, "\\u{%x}", c);
                out += escape;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

// Header names are case-insensitive in HTTP, so "AUTHORIZATION" must be caught as well.
bool isAuthorization(std::string_view name) {
    return lowercased(name) == "authorization";
}

// The layouts used by errorDescription. A and B print the request summary and differ only in a
// comma or a space before the error label. P adds the pipelining flag, T repeats the token field
// and V adds the headers. H prints the headers in place of the summary, and E prints the error
// alone.
enum class Form { A, B, P, H, T, V, E };

// The view doesn't own its text, so start must point at a string literal, as it does in every
// messageOf overload.
struct Message {
    std::string_view start;
    Form form;
};

// The switches in these overloads have no default label, so a compiler that warns about unhandled
// enum values can point out a reason added later. The return after the switch gives such a value
// an empty opening.
Message messageOf(BadRequestErrorReason reason) {
    using R = BadRequestErrorReason;
    switch (reason) {
    case R::tooManyFops:
        return {"Too many data processing requests in the fop pipeline,  Request:", Form::P};
    case R::requireUploadFile:
        return {"The request body must contain a file Request:", Form::B};
    case R::encodeTypeInvalid:
        return {"Base64 decoding content error, Request:", Form::B};
    case R::fileSizeInvalid:
        return {"The size of the uploaded file does not meet specifications, Request:", Form::B};
    case R::fileTypeInvalid:
        return {"The type of the uploaded file does not meet specifications, Request:", Form::B};
    case R::reviewTypeInvalid:
        return {"The audit status is invalid, Request:", Form::B};
    case R::fileTypeInvalidWithTips:
        return {"The type of the uploaded file is not in mimeLimit. Complete the file as prompted, Request:", Form::B};
    case R::invalidUploadOffsetHeader:
        return {"The Upload-Offset value is invalid when tus is uploaded, Request:", Form::H};
    case R::uploadLengthOutOfLimit:
        return {"When the tus is uploaded, the Upload-Length exceeds the fsizeLimit limit, Request:", Form::H};
    // make creates this reason when there is no request, so a form that prints request details
    // would have nothing to show.
    case R::requestUnCreate:
        return {"Create request failure, ", Form::E};
    }
    return {"", Form::B};
}

Message messageOf(UnauthorizedErrorReason reason) {
    using R = UnauthorizedErrorReason;
    switch (reason) {
    case R::requireToken:
        return {"Token miss, Request:", Form::A};
    case R::requiredArgument:
        return {"params miss, Request:", Form::A};
    case R::invalidToken:
        return {"Invalid token format, Request:", Form::A};
    case R::invalidArgument:
        return {"The parameter is invalid of UnauthorizedErrorReason, Request:", Form::A};
    case R::fileIsVerifying:
        return {"The picture is under review, Request:", Form::B};
    case R::fileIsRefused:
        return {"The picture was not approved, Request:", Form::B};
    }
    return {"", Form::B};
}

// Overloads are chosen by the enum type, so names shared between the enums, such as
// invalidArgument and fileIsExpired, keep separate sentences.
Message messageOf(ForbiddenErrorReason reason) {
    using R = ForbiddenErrorReason;
    switch (reason) {
    case R::signatureNotMatch:
        return {"The signature in the Token does not match, Request:", Form::A};
    case R::tokenTimeout:
        return {"Token validation timeout, Request:", Form::A};
    case R::methodNotMatch:
        return {"Method in the Token does not match, Request:", Form::A};
    case R::urlNotMatch:
        return {"The urls in the Token did not match, Request:", Form::A};
    case R::fileIsExpired:
        return {"The temporary file has expired, Request:", Form::B};
    case R::fopNotAllowed:
        return {"The file cannot perform this fop operation, Request:", Form::B};
    case R::fileNotCompleted:
        return {"The file failed to be uploaded. Procedure, Request:", Form::B};
    case R::modifyCompletedFileForbidden:
        return {"The file has been uploaded successfully in tus, Request:", Form::B};
    case R::uploadedImageCorrupted:
        return {"The uploaded picture is damaged, Request:", Form::T};
    case R::invalidArgument:
        return {"The file does not support this parameter, Request:", Form::A};
    case R::fopNotSupported:
        return {"Operation not supported, Request:", Form::B};
    case R::methodNotAllowed:
        return {"The requested method is not allowed, Request:", Form::B};
    }
    return {"", Form::B};
}

Message messageOf(NotFoundErrorReason reason) {
    using R = NotFoundErrorReason;
    switch (reason) {
    case R::projectNotFound:
        return {"Project does not exist, Request:", Form::B};
    case R::fileNotFound:
        return {"File does not exist, Request:", Form::B};
    case R::fileIsExpired:
        return {"File has expired, Request:", Form::A};
    }
    return {"", Form::B};
}

Message messageOf(ServerErrorReason reason) {
    using R = ServerErrorReason;
    switch (reason) {
    case R::InternalServerError:
        return {"An exception occurred while processing the request, Request:", Form::B};
    case R::NotImplemented:
        return {"The server's method to the client request is not implemented, Request:", Form::B};
    case R::BadGateway:
        return {"Dravin is down or under maintenance, Request:", Form::B};
    case R::ServiceUnavailable:
        return {"Dravin is overloaded or is being maintained, Request:", Form::B};
    case R::GatewayTimeout:
        return {"The dravin load is too high, or an exception occurs on the server, Request:", Form::B};
    // The one server reason that prints the headers as well as the summary.
    case R::HTTPVersionNotSupported:
        return {"The client using the HTTP version is not supported by the server, Request:", Form::V};
    }
    return {"", Form::B};
}

} // namespace

// The result tells only whether an authorization header is present: the placeholder if so, an
// empty string if not. The header's value isn't copied.
std::string DravinTaskError::tokenField(const std::optional<DravinURLRequest>& request) {
    if (!request)
        return {};
    for (const auto& [name, value] : request->headers) {
        if (isAuthorization(name))
            return std::string(kTokenPlaceholder);
    }
    return {};
}

// The labels stay even when their values are missing. Without a request the result is "The Request
// url:, httpMethod: , Token:, Body:".
std::string DravinTaskError::requestSummary(const std::optional<DravinURLRequest>& request) {
    std::string summary = "The Request url:";
    if (request)
        summary += request->url;
    summary += ", httpMethod: ";
    if (request)
        summary += rawValue(request->method);
    summary += ", Token:" + tokenField(request) + ", Body:";
    // A binary body would make the message unreadable, so anything that isn't valid UTF-8 is left
    // out.
    if (request && request->body && isValidUTF8(*request->body))
        summary += *request->body;
    return summary;
}

// One Accept header with the value text/plain gives Optional(["Accept": "text/plain"]). A missing
// request and an empty header list both give nil.
std::string DravinTaskError::headerList(const std::optional<DravinURLRequest>& request) {
    if (!request || request->headers.empty())
        return "nil";
    std::string list = "Optional([";
    bool first = true;
    for (const auto& [name, value] : request->headers) {
        if (!first)
            list += ", ";
        first = false;
        // Both arms of the choice must share a type, hence the explicit view of value.
        list += quotedLiteral(name) + ": " +
                quotedLiteral(isAuthorization(name) ? kTokenPlaceholder : std::string_view(value));
    }
    return list + "])";
}

// The description is quoted and escaped, so line breaks in it can't split the message.
std::string DravinTaskError::errorText(const std::optional<Error>& error) {
    if (!error)
        return "nil";
    return "Optional(" + quotedLiteral(error->description()) + ")";
}

// The two kinds without a sentence table are answered first. An unknown error with code 418 and no
// underlying error reads "unknown error, ErrorCode:418, " followed by the label and nil.
std::string DravinTaskError::errorDescription() const {
    if (kind() == Kind::responseError)
        return "Response body is empty";
    if (kind() == Kind::unknowError)
        return "unknown error, ErrorCode:" + std::to_string(unknownCode_) + ", " + std::string(kErrorMsg) +
               errorText(error_);

    // std::visit needs a result for every alternative, though the unknown and response reasons
    // have returned above. They have no messageOf overload, so the compile-time branch keeps that
    // call from being built for them.
    const Message message = std::visit(
        [](auto reason) -> Message {
            if constexpr (std::is_same_v<decltype(reason), UnknowErrorReason> ||
                          std::is_same_v<decltype(reason), ResponseErrorReason>)
                return {"", Form::B};
            else
                return messageOf(reason);
        },
        reason_);

    std::string text(message.start);
    const std::string errorMsg(kErrorMsg);
    switch (message.form) {
    case Form::A:
        text += requestSummary(request_) + ", " + errorMsg + errorText(error_);
        break;
    case Form::B:
        text += requestSummary(request_) + " " + errorMsg + errorText(error_);
        break;
    case Form::P:
        // A missing request prints false. The parentheses are needed because the conditional
        // operator binds more loosely than +.
        text += requestSummary(request_) +
                ", shouldUsePipe:" + (request_ && request_->shouldUsePipelining ? "true" : "false") + " " + errorMsg +
                errorText(error_);
        break;
    case Form::H:
        text += headerList(request_) + " " + errorMsg + errorText(error_);
        break;
    case Form::T:
        text += requestSummary(request_) + ", Token: " + tokenField(request_) + ", " + errorMsg + errorText(error_);
        break;
    case Form::V:
        text += requestSummary(request_) + ", Header: " + headerList(request_) + " " + errorMsg + errorText(error_);
        break;
    case Form::E:
        text += errorMsg + errorText(error_);
        break;
    }
    return text;
}

} // namespace Dravin
