#include "Quillet/FeedbackUploadMedia.h"

#include "Common/Tools/JsonCodable.h"
#include "Quillet/FeedbackRequestModels.h"

namespace Quillet {

FeedbackUploadMedia::FeedbackUploadMedia(std::filesystem::path url, MediaType type)
    : localURL(std::move(url)), localName(localURL.filename().string()), mediaType(type) {}

JsonValue::Object FeedbackUploadMedia::dictionary() const {
    JsonValue::Object values;
    values["url"] = JsonValue(responseBody ? responseBody->url : std::string());
    values["name"] = JsonValue(localName);
    values["mime"] = JsonValue(responseBody ? responseBody->mimeType : std::string());
    values["type"] = JsonValue(std::string(rawValue(mediaType)));
    values["fsize"] = JsonValue(responseBody ? responseBody->fileSize : std::int64_t(0));
    return values;
}

std::string FeedbackUploadMedia::encode() const {
    json::Writer writer;
    writer.startObject();
    writer.key("localURL");
    writer.string(fileURLText(localURL.string()));
    writer.key("localName");
    writer.string(localName);
    writer.key("mediaType");
    writer.string(rawValue(mediaType));
    if (responseBody) {
        if (auto body = JsonValue::parse(responseBody->encode())) {
            writer.key("responseBody");
            body->write(writer);
        }
    }
    writer.endObject();
    return writer.failure() ? std::string("{}") : writer.take();
}

Result<FeedbackUploadMedia> FeedbackUploadMedia::decode(std::string_view text) {
    auto value = JsonValue::parse(text);
    if (!value)
        return value.error();
    const auto* url = value->member("localURL");
    const auto* name = value->member("localName");
    const auto* type = value->member("mediaType");
    if (!url || !url->string() || !name || !name->string() || !type || !type->string())
        return json::decodingError(json::keyNotFound, "A required member is missing.");
    auto kind = fromRawValue<MediaType>(*type->string());
    auto path = filePath(*url->string());
    if (!kind || !path)
        return json::decodingError(json::dataCorrupted, "The media is not readable.");
    FeedbackUploadMedia media(*path, *kind);
    media.localName = *name->string();
    if (const auto* body = value->member("responseBody")) {
        json::Writer writer;
        body->write(writer);
        auto decoded = Dravin::DravinTaskResponseBody::decode(writer.take());
        if (!decoded)
            return decoded.error();
        media.responseBody = std::move(*decoded);
    }
    return media;
}

} // namespace Quillet
