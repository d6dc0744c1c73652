#include "Proto/PbRendering.h"

#include "Proto/PbUtf8.h"
#include "Proto/VexoPb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/json_util.h>
#include <memory>
#include <string_view>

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
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    redact(*copy);
    std::string out = json(*copy);
    if (out.size() > maxBytes) {
        out.resize(PbUtf8::prefix(out, maxBytes).size());
        out += "...";
    }
    return out;
}
