#include "Proto/PbRendering.h"

#include "Proto/PbUtf8.h"
#include "Proto/VexoPb.h"

#include <algorithm>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/json_util.h>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

constexpr std::string_view kRedacted = "<redacted>";

bool isSecretText(const FieldDescriptor* field) {
    return field == vexo_pb::ClipboardTextChangeRequest::descriptor()->FindFieldByNumber(
                        vexo_pb::ClipboardTextChangeRequest::kDataFieldNumber) ||
           field ==
               vexo_pb::ClipboardChange::descriptor()->FindFieldByNumber(vexo_pb::ClipboardChange::kContentFieldNumber);
}

void redact(Message& message) {
    const Descriptor* type = message.GetDescriptor();
    const Reflection* reflection = message.GetReflection();
    if (auto* action = dynamic_cast<vexo_pb::SimpleAction*>(&message);
        action != nullptr && action->action() == vexo_pb::SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM &&
        !action->args().empty()) {
        action->set_args(std::string(kRedacted)); // the args carry the login password
    }
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        if (field->type() == FieldDescriptor::TYPE_BYTES) {
            reflection->ClearField(&message, field);
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING && isSecretText(field)) {
            if (!field->is_repeated() && !reflection->GetString(message, field).empty()) {
                reflection->SetString(&message, field, std::string(kRedacted));
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && !field->is_map()) {
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    redact(*reflection->MutableRepeatedMessage(&message, field, j));
                }
            } else if (reflection->HasField(message, field)) {
                redact(*reflection->MutableMessage(&message, field));
            }
        }
    }
}

void copyPlainField(const Message& from, Message& to, const FieldDescriptor* field, int keep) {
    const Reflection* source = from.GetReflection();
    const Reflection* target = to.GetReflection();
    if (!field->is_repeated()) {
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            target->SetInt32(&to, field, source->GetInt32(from, field));
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            target->SetInt64(&to, field, source->GetInt64(from, field));
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            target->SetUInt32(&to, field, source->GetUInt32(from, field));
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            target->SetUInt64(&to, field, source->GetUInt64(from, field));
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            target->SetDouble(&to, field, source->GetDouble(from, field));
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            target->SetFloat(&to, field, source->GetFloat(from, field));
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            target->SetBool(&to, field, source->GetBool(from, field));
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            target->SetEnumValue(&to, field, source->GetEnumValue(from, field));
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            target->SetString(&to, field, source->GetString(from, field));
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
        }
        return;
    }
    const int count = std::min(source->FieldSize(from, field), keep);
    for (int i = 0; i < count; ++i) {
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            target->AddInt32(&to, field, source->GetRepeatedInt32(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            target->AddInt64(&to, field, source->GetRepeatedInt64(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            target->AddUInt32(&to, field, source->GetRepeatedUInt32(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            target->AddUInt64(&to, field, source->GetRepeatedUInt64(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            target->AddDouble(&to, field, source->GetRepeatedDouble(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            target->AddFloat(&to, field, source->GetRepeatedFloat(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            target->AddBool(&to, field, source->GetRepeatedBool(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            target->AddEnumValue(&to, field, source->GetRepeatedEnumValue(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            target->AddString(&to, field, source->GetRepeatedString(from, field, i));
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
        }
    }
}

// A copy in which every repeated field keeps only its first `keep` elements (maps stay whole, their order is not
// the rendering's). Each element takes at least two characters of the rendering, separator included, so with
// `keep` above half the rendering's limit the rendering's prefix up to that limit is the whole message's.
void copyBounded(const Message& from, Message& to, int keep) {
    const Reflection* source = from.GetReflection();
    const Reflection* target = to.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    source->ListFields(from, &fields);
    for (const FieldDescriptor* field : fields) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
            copyPlainField(from, to, field, keep);
        } else if (field->is_map()) {
            for (int i = 0; i < source->FieldSize(from, field); ++i)
                target->AddMessage(&to, field)->CopyFrom(source->GetRepeatedMessage(from, field, i));
        } else if (field->is_repeated()) {
            const int count = std::min(source->FieldSize(from, field), keep);
            for (int i = 0; i < count; ++i)
                copyBounded(source->GetRepeatedMessage(from, field, i), *target->AddMessage(&to, field), keep);
        } else {
            copyBounded(source->GetMessage(from, field), *target->MutableMessage(&to, field), keep);
        }
    }
}

} // namespace

std::string PbRendering::text(const Message& message) {
    std::string out;
    google::protobuf::TextFormat::PrintToString(message, &out);
    return out;
}

std::string PbRendering::json(const Message& message) {
    std::string out;
    if (!google::protobuf::util::MessageToJsonString(message, &out, google::protobuf::util::JsonPrintOptions{}).ok()) {
        out.clear();
    }
    return out;
}

std::string PbRendering::logSummary(const VexoPb_Message& envelope) {
    std::string name = "none";
    std::size_t size = 0;
    if (envelope.which_case() != VexoPb_Message::WHICH_NOT_SET) {
        const FieldDescriptor* field = envelope.GetDescriptor()->FindFieldByNumber(envelope.which_case());
        name = field->json_name();
        size = envelope.GetReflection()->GetMessage(envelope, field).ByteSizeLong();
    }
    return name + " seq=" + std::to_string(envelope.seq()) + " size=" + std::to_string(size);
}

std::string PbRendering::debugJson(const Message& message, std::size_t maxBytes) {
    // A message may list 100,000 files; only what the cut keeps is copied and rendered.
    const int keep = int(std::min<std::size_t>(maxBytes / 2 + 2, std::size_t(std::numeric_limits<int>::max())));
    std::unique_ptr<Message> copy(message.New());
    copyBounded(message, *copy, keep);
    redact(*copy);
    std::string out = json(*copy);
    if (out.size() > maxBytes) {
        out.resize(PbUtf8::prefix(out, maxBytes).size());
        out += "...";
    }
    return out;
}
