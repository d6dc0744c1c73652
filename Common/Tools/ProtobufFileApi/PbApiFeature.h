#pragma once

#include <optional>
#include <string_view>

struct FeatureLevels;

// The feature-level names by which the kinds of call are gated; each but `unknow` names one peer level.
enum class PbApiFeature {
    unknow,
    ffCaptureSetting,
    ffSimpleAction,
    ffSystemMetrics,
    ffPrivateScreen,
    ffUpdateAcquire,
    ffFileTransferFtp,
    ffFileTransferFtp2,
    ffClipboard,
    ffQosStat,
};

// The raw text ("ffCaptureSetting" …).
[[nodiscard]] std::string_view rawValue(PbApiFeature feature);
// The peer's level of the feature; nothing for `unknow`.
[[nodiscard]] std::optional<int32_t> featureLevel(const FeatureLevels& levels, PbApiFeature feature);
