#include "Common/Tools/JsonWriter.h"

#include "Common/Tools/JsonDecoder.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace json {

struct Writer::Impl {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>
        writer{buffer};
    std::optional<Error> failure;
    TextBytes textBytes = TextBytes::utf8Only;

    void check(bool written, const char* what) {
        if (!written && !failure)
            failure = Error(std::string(kEncodingErrorDomain), invalidValue, what);
    }
};

Writer::Writer(TextBytes textBytes) : impl_(std::make_unique<Impl>()) {
    impl_->textBytes = textBytes;
}
Writer::~Writer() = default;

void Writer::null() {
    impl_->writer.Null();
}
void Writer::boolean(bool value) {
    impl_->writer.Bool(value);
}
void Writer::integer(std::int64_t value) {
    impl_->writer.Int64(value);
}
void Writer::unsignedInteger(std::uint64_t value) {
    impl_->writer.Uint64(value);
}

void Writer::number(double value) {
    impl_->check(impl_->writer.Double(value), "A number that is not finite cannot be written as JSON.");
}

void Writer::string(std::string_view value) {
    if (impl_->textBytes == TextBytes::kept) {
        const std::string kept = keptBytes::encoded(value);
        impl_->writer.String(kept.data(), static_cast<rapidjson::SizeType>(kept.size()));
        return;
    }
    impl_->check(impl_->writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size())),
                 "Text that is not valid UTF-8 cannot be written as JSON.");
}

void Writer::startObject() {
    impl_->writer.StartObject();
}

void Writer::key(std::string_view name) {
    impl_->check(impl_->writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())),
                 "A member name that is not valid UTF-8 cannot be written as JSON.");
}

void Writer::endObject() {
    impl_->writer.EndObject();
}
void Writer::startArray() {
    impl_->writer.StartArray();
}
void Writer::endArray() {
    impl_->writer.EndArray();
}

const std::optional<Error>& Writer::failure() const {
    return impl_->failure;
}

std::string Writer::take() {
    std::string text(impl_->buffer.GetString(), impl_->buffer.GetSize());
    impl_->buffer.Clear();
    return text;
}

} // namespace json
