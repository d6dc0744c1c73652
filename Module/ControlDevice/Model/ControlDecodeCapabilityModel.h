#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Proto/ConnectOptionsBuilder.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

// One decoder the engine offers: the largest picture, the largest frame rate (below 1: none stated) and the chroma
// format as the peer numbers it.
struct DecodeInfoModel {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t fps = 0;
    std::int64_t chroma_sampling = 0;

    friend bool operator==(const DecodeInfoModel&, const DecodeInfoModel&) = default;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("width", &DecodeInfoModel::width),
                          json::field("height", &DecodeInfoModel::height), json::field("fps", &DecodeInfoModel::fps),
                          json::field("chroma_sampling", &DecodeInfoModel::chroma_sampling)};
    }
};

// The engine's decoder-capability text.
struct ControlDecodeCapabilityModel {
    std::optional<std::vector<DecodeInfoModel>> decodeH264;
    std::optional<std::vector<DecodeInfoModel>> decodeH265;

    friend bool operator==(const ControlDecodeCapabilityModel&, const ControlDecodeCapabilityModel&) = default;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("H264", &ControlDecodeCapabilityModel::decodeH264),
                          json::field("H265", &ControlDecodeCapabilityModel::decodeH265)};
    }

    // Nothing when a required key is missing anywhere.
    [[nodiscard]] static std::optional<ControlDecodeCapabilityModel> decode(std::string_view text);
    // Every H.265 decoder, then every H.264 one, as the connect data takes them.
    [[nodiscard]] std::vector<EngineDecoder> engineDecoders() const;
};

// True colour needs a 4:4:4 decoder of a known size: H.264 is asked first, H.265 only when H.264 has none.
[[nodiscard]] bool decodeCapabilitySupports444(const std::optional<std::vector<DecodeInfoModel>>& h264,
                                               const std::optional<std::vector<DecodeInfoModel>>& h265);
