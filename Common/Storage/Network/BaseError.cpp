#include "Common/Storage/Network/BaseError.h"

namespace {

void describe(const JsonValue& value, std::string& out) {
    if (value.isNull()) {
        out += "nil";
    } else if (const auto* flag = value.boolean()) {
        out += *flag ? "true" : "false";
    } else if (const auto* integer = value.integer()) {
        out += std::to_string(*integer);
    } else if (const auto* real = value.real()) {
        out += std::to_string(*real);
    } else if (const auto* text = value.string()) {
        out += '"' + *text + '"';
    } else if (const auto* array = value.array()) {
        out += '[';
        for (size_t i = 0; i < array->size(); ++i) {
            if (i)
                out += ", ";
            describe((*array)[i], out);
        }
        out += ']';
    } else if (const auto* object = value.object()) {
        out += '[';
        bool first = true;
        for (const auto& [key, element] : *object) {
            if (!first)
                out += ", ";
            first = false;
            out += '"' + key + "\": ";
            describe(element, out);
        }
        out += object->empty() ? ":]" : "]";
    }
}

} // namespace

std::string BaseError::description() const {
    if (!info || info->empty())
        return desc;
    std::string text;
    describe(JsonValue(*info), text);
    return text;
}

Error BaseError::toError() const {
    Error error{std::string(domain), 0, description()};
    error.setPayload(*this);
    return error;
}
