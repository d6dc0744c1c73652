#pragma once

#include "Common/Tools/JsonValue.h"
#include "Dravin/DravinTaskResponseBody.h"
#include "Extension/RawEnum.h"
#include "Platform/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Quillet {

// A picture or video the user picked: the local file and, once stored, the file store's description of it.
class FeedbackUploadMedia final {
public:
    enum class MediaType { image, video };

    FeedbackUploadMedia(std::filesystem::path localURL, MediaType mediaType);

    std::filesystem::path localURL;
    std::string localName;
    MediaType mediaType;
    std::optional<Dravin::DravinTaskResponseBody> responseBody;

    // What the portal receives: "url", "name", "mime", "type" and "fsize".
    [[nodiscard]] JsonValue::Object dictionary() const;

    // "localURL", "localName", "mediaType" and, when present, "responseBody".
    [[nodiscard]] std::string encode() const;
    [[nodiscard]] static Result<FeedbackUploadMedia> decode(std::string_view json);
};

} // namespace Quillet

template <> struct RawValues<Quillet::FeedbackUploadMedia::MediaType> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::FeedbackUploadMedia::MediaType>>(
        {{Quillet::FeedbackUploadMedia::MediaType::image, "image"},
         {Quillet::FeedbackUploadMedia::MediaType::video, "video"}});
};
