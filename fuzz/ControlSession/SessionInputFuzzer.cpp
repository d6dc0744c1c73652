// What a control session reads from the engine and the peer: the negotiation text, the decoder capability, a
// path change, and a peer's screen description. The first byte picks the reader.
#include "Module/ControlDevice/Model/ControlDecodeCapabilityModel.h"
#include "Module/ControlDevice/Model/NatInfoUpload.h"
#include "Module/ControlDevice/Model/NegotiateInfo.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void negotiation(std::string_view text) {
    const auto info = NegotiateInfo::decode(text);
    if (!info)
        return;
    for (auto color : {ColorSettingType::normal, ColorSettingType::trueColor, ColorSettingType::blackWhite})
        for (auto quality : {FrameQualityType::fast, FrameQualityType::hd, FrameQualityType::automatic})
            for (auto hdr : {HDRSettingType::close, HDRSettingType::open}) {
                const NegotiateInfoMatchInput input{color, quality, hdr};
                (void)describe(info->supportFrameQuality(input));
                (void)describe(info->supportColor(input));
                (void)describe(info->supportHDR(input));
            }
}

void screen(std::string_view bytes) {
    VexoPb_Screen message;
    if (!message.ParseFromArray(bytes.data(), int(bytes.size())))
        return;
    ScreenSourceModel model;
    model.update(message);
    if (model.resolutions) {
        FUZZ_CHECK(!model.resolutions->empty() && model.resolutions->size() <= ScreenSourceModel::kMaxOfferedSizes);
        for (const auto& size : *model.resolutions)
            FUZZ_CHECK(size.width > 0 && size.height > 0);
    }
    FUZZ_CHECK(model.displayName.size() <= 4 * ScreenSourceModel::kMaxNameCharacters);
    (void)model.captureConfig();
    (void)model.captureSettingRequest();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        negotiation(rest);
        break;
    case 1:
        if (const auto model = ControlDecodeCapabilityModel::decode(rest))
            (void)decodeCapabilitySupports444(model->decodeH264, model->decodeH265);
        break;
    case 2:
        if (auto change = json::decode<RecentlySelectedConnectionChangeInfo>(rest)) {
            NatInfoUpload report;
            for (int i = 0; i < 7; ++i)
                report.appendPathChange(change.value());
            FUZZ_CHECK(report.recentlySelectedConnectionChangeInfo.recentlySelectedConnectionChangeInfos.size() ==
                       NatInfoUpload::kMaxPathChanges);
            (void)report.eventParams();
        }
        break;
    default:
        screen(rest);
        break;
    }
    return 0;
}
