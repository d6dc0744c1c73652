#include "Quarn/Engine/EngineConfig.h"

#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

namespace quarn {

namespace {

const char* kDefaultDecodeCapability = R"({"H264":[{"width":3840,"height":2160,"fps":60,"chroma_sampling":1},)"
                                       R"({"width":1920,"height":1080,"fps":60,"chroma_sampling":3}],)"
                                       R"("H265":[{"width":3840,"height":2160,"fps":60,"chroma_sampling":1}]})";
const char* kDefaultLocalDisplays = R"([{"id":0,"fps":60,"type":0,"hdr":1}])";

std::string text(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

std::shared_ptr<const EngineConfig> EngineConfig::defaults() {
    auto config = std::make_shared<EngineConfig>();
    config->decodeCapability = kDefaultDecodeCapability;
    config->localDisplayInfo = kDefaultLocalDisplays;
    return config;
}

std::shared_ptr<const EngineConfig> EngineConfig::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file)
        return defaults();
    std::ostringstream contents;
    contents << file.rdbuf();
    return parse(contents.str());
}

std::shared_ptr<const EngineConfig> EngineConfig::parse(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject())
        return nullptr;
    auto config = std::make_shared<EngineConfig>(*defaults());
    if (auto found = document.FindMember("decode_capability"); found != document.MemberEnd() && found->value.IsObject())
        config->decodeCapability = text(found->value);
    if (auto found = document.FindMember("local_display_info"); found != document.MemberEnd() && found->value.IsArray())
        config->localDisplayInfo = text(found->value);
    if (auto found = document.FindMember("stats"); found != document.MemberEnd() && found->value.IsObject())
        config->statsOverrides = text(found->value);
    if (auto found = document.FindMember("keep_alive"); found != document.MemberEnd() && found->value.IsObject()) {
        const auto milliseconds = [&](const char* name, std::chrono::milliseconds& into) {
            auto value = found->value.FindMember(name);
            if (value != found->value.MemberEnd() && value->value.IsInt64() && value->value.GetInt64() > 0)
                into = std::chrono::milliseconds(value->value.GetInt64());
        };
        milliseconds("interval_ms", config->keepAliveInterval);
        milliseconds("lost_after_ms", config->lostAfter);
    }
    return config;
}

} // namespace quarn
