#include "Module/ControlDevice/Model/ControlDecodeCapabilityModel.h"

#include <algorithm>
#include <utility>

std::optional<ControlDecodeCapabilityModel> ControlDecodeCapabilityModel::decode(std::string_view text) {
    auto decoded = json::decode<ControlDecodeCapabilityModel>(text);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.value());
}

bool decodeCapabilitySupports444(const std::optional<std::vector<DecodeInfoModel>>& h264,
                                 const std::optional<std::vector<DecodeInfoModel>>& h265) {
    auto has444 = [](const std::optional<std::vector<DecodeInfoModel>>& list) {
        return list && std::any_of(list->begin(), list->end(), [](const DecodeInfoModel& entry) {
                   return entry.chroma_sampling == 3 && (entry.width != 0 || entry.height != 0);
               });
    };
    return has444(h264) || has444(h265);
}

std::vector<EngineDecoder> ControlDecodeCapabilityModel::engineDecoders() const {
    std::vector<EngineDecoder> decoders;
    for (const auto& [codec, list] : {std::pair{EngineDecoder::Codec::h265, &decodeH265},
                                      std::pair{EngineDecoder::Codec::h264, &decodeH264}}) {
        for (const auto& entry : list->value_or(std::vector<DecodeInfoModel>{}))
            decoders.push_back({codec, entry.fps, entry.width, entry.height, entry.chroma_sampling});
    }
    return decoders;
}
