#include "Proto/PbCodec.h"

#include "vexo_pb/message.pb.h"

#include <climits>
#include <cmath>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Whether a message type can hold a float or double anywhere below it. Only those subtrees are searched for -0.0,
// so an envelope carrying a file block costs a handful of presence tests.
class FloatReach final {
public:
    FloatReach() {
        std::vector<const Descriptor*> types;
        std::unordered_set<const FileDescriptor*> files;
        collectFiles(vexo_pb::Message::descriptor()->file(), files);
        for (const FileDescriptor* file : files) {
            for (int i = 0; i < file->message_type_count(); ++i) {
                collectTypes(file->message_type(i), types);
            }
        }
        for (const Descriptor* type : types) {
            reach_[type] = holdsFloatDirectly(type);
        }
        // Fixed point over message-typed fields; the schema has no cycles, but nothing here relies on it.
        for (bool changed = true; changed;) {
            changed = false;
            for (const Descriptor* type : types) {
                if (reach_[type]) {
                    continue;
                }
                for (int i = 0; i < type->field_count(); ++i) {
                    const FieldDescriptor* field = type->field(i);
                    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && reach_[field->message_type()]) {
                        reach_[type] = true;
                        changed = true;
                        break;
                    }
                }
            }
        }
    }

    [[nodiscard]] bool reaches(const Descriptor* type) const {
        const auto found = reach_.find(type);
        // A type from outside the schema is searched in full.
        return found == reach_.end() || found->second;
    }

private:
    static void collectFiles(const FileDescriptor* file, std::unordered_set<const FileDescriptor*>& files) {
        if (!files.insert(file).second) {
            return;
        }
        for (int i = 0; i < file->dependency_count(); ++i) {
            collectFiles(file->dependency(i), files);
        }
    }

    static void collectTypes(const Descriptor* type, std::vector<const Descriptor*>& types) {
        types.push_back(type);
        for (int i = 0; i < type->nested_type_count(); ++i) {
            collectTypes(type->nested_type(i), types);
        }
    }

    static bool holdsFloatDirectly(const Descriptor* type) {
        for (int i = 0; i < type->field_count(); ++i) {
            const auto cppType = type->field(i)->cpp_type();
            if (cppType == FieldDescriptor::CPPTYPE_FLOAT || cppType == FieldDescriptor::CPPTYPE_DOUBLE) {
                return true;
            }
        }
        return false;
    }

    std::unordered_map<const Descriptor*, bool> reach_;
};

const FloatReach& floatReach() {
    static const FloatReach reach;
    return reach;
}

template <class F> bool isNegativeZero(F value) {
    return value == 0 && std::signbit(value);
}

bool hasNegativeZero(const Message& message) {
    const Descriptor* type = message.GetDescriptor();
    if (!floatReach().reaches(type)) {
        return false;
    }
    const Reflection* reflection = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_FLOAT:
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    if (isNegativeZero(reflection->GetRepeatedFloat(message, field, j))) {
                        return true;
                    }
                }
            } else if (isNegativeZero(reflection->GetFloat(message, field))) {
                return true;
            }
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    if (isNegativeZero(reflection->GetRepeatedDouble(message, field, j))) {
                        return true;
                    }
                }
            } else if (isNegativeZero(reflection->GetDouble(message, field))) {
                return true;
            }
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            if (!floatReach().reaches(field->message_type())) {
                break;
            }
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    if (hasNegativeZero(reflection->GetRepeatedMessage(message, field, j))) {
                        return true;
                    }
                }
            } else if (reflection->HasField(message, field) &&
                       hasNegativeZero(reflection->GetMessage(message, field))) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// Turns every -0.0 into 0.0; the encoder then leaves those fields out as it does for 0.0.
void clearNegativeZeros(Message& message) {
    const Descriptor* type = message.GetDescriptor();
    const Reflection* reflection = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* field = type->field(i);
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_FLOAT:
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    if (isNegativeZero(reflection->GetRepeatedFloat(message, field, j))) {
                        reflection->SetRepeatedFloat(&message, field, j, 0.0f);
                    }
                }
            } else if (isNegativeZero(reflection->GetFloat(message, field))) {
                reflection->SetFloat(&message, field, 0.0f);
            }
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    if (isNegativeZero(reflection->GetRepeatedDouble(message, field, j))) {
                        reflection->SetRepeatedDouble(&message, field, j, 0.0);
                    }
                }
            } else if (isNegativeZero(reflection->GetDouble(message, field))) {
                reflection->SetDouble(&message, field, 0.0);
            }
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            if (!floatReach().reaches(field->message_type())) {
                break;
            }
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j) {
                    if (hasNegativeZero(reflection->GetRepeatedMessage(message, field, j))) {
                        clearNegativeZeros(*reflection->MutableRepeatedMessage(&message, field, j));
                    }
                }
            } else if (reflection->HasField(message, field) &&
                       hasNegativeZero(reflection->GetMessage(message, field))) {
                clearNegativeZeros(*reflection->MutableMessage(&message, field));
            }
            break;
        default:
            break;
        }
    }
}

// Map entries in key order, so that equal messages encode alike; the bytes land in the result in one copy.
std::string serialize(const Message& message) {
    const std::size_t size = message.ByteSizeLong();
    if (size > static_cast<std::size_t>(INT_MAX)) {
        return {}; // beyond what the wire format can carry
    }
    std::string out(size, '\0');
    {
        // The stream writes its last bytes when it goes away.
        google::protobuf::io::ArrayOutputStream array(out.data(), static_cast<int>(size));
        google::protobuf::io::CodedOutputStream coded(&array);
        coded.SetSerializationDeterministic(true);
        message.SerializeWithCachedSizes(&coded);
    }
    return out;
}

} // namespace

std::string PbCodec::encode(const Message& message) {
    // The library logs to stderr on its own; failures reach our callers as results instead.
    google::protobuf::LogSilencer silence;
    if (hasNegativeZero(message)) {
        std::unique_ptr<Message> copy(message.New());
        copy->CopyFrom(message);
        clearNegativeZeros(*copy);
        return serialize(*copy);
    }
    return serialize(message);
}

bool PbCodec::decode(std::string_view bytes, Message& message) {
    google::protobuf::LogSilencer silence;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        message.Clear();
        return false;
    }
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        message.Clear();
        return false;
    }
    return true;
}
