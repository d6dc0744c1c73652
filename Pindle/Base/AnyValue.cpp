#include "Pindle/Base/AnyValue.h"

#include "Common/Tools/JsonWriter.h"

namespace Pindle {

void AnyValue::encode(json::Writer& writer) const {
    struct Encode {
        json::Writer& writer;
        void operator()(const Map& map) const {
            writer.startObject();
            for (const auto& [key, value] : map) {
                writer.key(key);
                value.encode(writer);
            }
            writer.endObject();
        }
        void operator()(const List& list) const {
            writer.startArray();
            for (const auto& value : list)
                value.encode(writer);
            writer.endArray();
        }
        void operator()(std::int64_t number) const { writer.integer(number); }
        void operator()(double number) const { writer.number(number); }
        void operator()(bool flag) const { writer.boolean(flag); }
        void operator()(const std::string& text) const { writer.string(text); }
        void operator()(const std::shared_ptr<const SelfEncoding>& value) const {
            if (value)
                value->encode(writer);
            else
                writer.null();
        }
        void operator()(const Described& value) const { writer.string(value.text); }
    };
    std::visit(Encode{writer}, value_);
}

} // namespace Pindle
