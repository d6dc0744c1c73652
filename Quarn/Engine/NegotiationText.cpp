#include "Quarn/Engine/NegotiationText.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace quarn {

namespace {

const char* kDefaultDisplays = R"([{"id":0,"fps":60,"type":0,"hdr":1}])";
const char* kDefaultQualities = R"([{"chroma_sampling":1,"max_frame_quality":4,"bit_depth":8,"result":0}])";

rapidjson::Value array(const rapidjson::Value* candidate, const char* fallback,
                       rapidjson::Document::AllocatorType& allocator) {
    if (candidate && candidate->IsArray())
        return rapidjson::Value(*candidate, allocator);
    rapidjson::Document parsed(&allocator);
    parsed.Parse(fallback);
    return rapidjson::Value(parsed, allocator);
}

const rapidjson::Value* member(const rapidjson::Document& document, const char* name) {
    if (!document.IsObject())
        return nullptr;
    auto found = document.FindMember(name);
    return found == document.MemberEnd() ? nullptr : &found->value;
}

} // namespace

std::string negotiationText(const std::string& answer, const std::string& localDisplayInfo) {
    rapidjson::Document remote;
    remote.Parse(answer.c_str(), answer.size());
    rapidjson::Document local;
    local.Parse(localDisplayInfo.c_str(), localDisplayInfo.size());

    rapidjson::Document result(rapidjson::kObjectType);
    auto& allocator = result.GetAllocator();
    result.AddMember("remote_display_info", array(member(remote, "remote_display_info"), kDefaultDisplays, allocator),
                     allocator);
    result.AddMember("local_display_info", array(local.HasParseError() ? nullptr : &local, kDefaultDisplays, allocator),
                     allocator);
    result.AddMember("frame_quality_capability",
                     array(member(remote, "frame_quality_capability"), kDefaultQualities, allocator), allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    result.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string defaultNegotiateCapability() {
    return std::string(R"({"remote_display_info":)") + kDefaultDisplays + R"(,"frame_quality_capability":)" +
           kDefaultQualities + "}";
}

} // namespace quarn
