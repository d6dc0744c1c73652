/*
 * Reads the file store's JSON reply into a DravinTaskResponseBody and writes it back, with a
 * private struct in between that carries the JSON names. Decoding checks structure first and URL
 * syntax second, so a body that decode() returns holds addresses that parsed.
 */
#include "Dravin/DravinTaskResponseBody.h"

#include "Common/Tools/JsonCodable.h"
#include "Dravin/WebURL.h"

namespace Dravin {

namespace {

// encode() fills this by position, so the member order must stay in step with its initializer
// list; swapping url and mime would still compile and exchange the two values.
struct Wire {
    std::string url;
    std::int64_t fsize = 0;
    std::string mime;
    std::optional<std::string> videoCover;
    std::optional<std::vector<std::int64_t>> picSize;
    std::optional<std::string> md5;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("url", &Wire::url),         json::field("fsize", &Wire::fsize),
                          json::field("mime", &Wire::mime),       json::field("videoCover", &Wire::videoCover),
                          json::field("picSize", &Wire::picSize), json::field("md5", &Wire::md5)};
    }
};

} // namespace

DravinTaskResponseBody::DravinTaskResponseBody(std::string url, std::int64_t fileSize, std::string mimeType,
                                               std::optional<std::string> videoCoverURL,
                                               std::optional<std::vector<std::int64_t>> resolution,
                                               std::optional<std::string> md5)
    : url(std::move(url)), fileSize(fileSize), mimeType(std::move(mimeType)), videoCoverURL(std::move(videoCoverURL)),
      resolution(std::move(resolution)), md5(std::move(md5)) {}

Result<DravinTaskResponseBody> DravinTaskResponseBody::decode(std::string_view json) {
    auto wire = json::decode<Wire>(json);
    if (!wire)
        return wire.error();
    // The struct holds plain text, so URL syntax has to be checked separately; the error names the
    // JSON member at fault.
    if (!WebURL::parse(wire->url))
        return json::decodingError(json::dataCorrupted, "Invalid URL string.", "url");
    if (wire->videoCover && !WebURL::parse(*wire->videoCover))
        return json::decodingError(json::dataCorrupted, "Invalid URL string.", "videoCover");
    return DravinTaskResponseBody(std::move(wire->url), wire->fsize, std::move(wire->mime), std::move(wire->videoCover),
                                  std::move(wire->picSize), std::move(wire->md5));
}

std::string DravinTaskResponseBody::encode() const {
    Wire wire{url, fileSize, mimeType, videoCoverURL, resolution, md5};
    auto text = json::encode(wire);
    // A failed encoding is not reported: the caller gets an empty object, which decode() refuses
    // because the required members are absent.
    return text ? *text : std::string("{}");
}

} // namespace Dravin
