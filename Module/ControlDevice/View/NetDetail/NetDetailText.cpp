#include "Module/ControlDevice/View/NetDetail/NetDetailText.h"

#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Resources/LocalizedTable.h"

#include <optional>

namespace {

// U+2006, the six-per-em space between a figure and its unit.
constexpr char kSixPerEm[] = "\u2006";

std::optional<std::string> entry(const ControlStateInfoModel& model, std::string_view key) {
    const auto found = model.detailInfo.find(LocalizedTable::text(key));
    if (found == model.detailInfo.end())
        return std::nullopt;
    return found->second;
}

void colour(NetDetailText& result, const std::string& search, NetDetailText::Colour colour) {
    if (search.empty())
        return;
    const auto at = result.text.find(search);
    if (at != std::string::npos)
        result.ranges.push_back({at, search.size(), colour});
}

} // namespace

NetDetailText NetDetailText::make(const ControlStateInfoModel& model) {
    NetDetailText result;
    std::string& text = result.text;
    text = model.connectTime;
    auto line = [&text](const std::string& value) { text += "\n" + value; };
    if (auto channel = entry(model, "Control.RemoteInfo.EncryptionChannel"))
        line(*channel);
    if (auto frame = entry(model, "Control.RemoteInfo.frame"))
        line(*frame + kSixPerEm + "fps");
    if (auto bandwidth = entry(model, "Control.RemoteInfo.bandWidth"))
        line(*bandwidth);
    if (!model.currentDelay.empty())
        line(model.currentDelay);
    const std::string frameDelay = model.frameTotalDelay + kSixPerEm + "frm.";
    if (!model.frameTotalDelay.empty())
        line(frameDelay);
    const auto loss = entry(model, "Control.RemoteInfo.packageLost");
    const std::string lossText = loss ? *loss + kSixPerEm + "loss" : std::string();
    if (loss)
        line(lossText);
    if (auto quality = entry(model, "Control.RemoteInfo.qualityFrame"); quality && !quality->empty())
        line(*quality);

    if (!model.currentDelay.empty() && model.currentDelayNum >= 100)
        colour(result, model.currentDelay, model.currentDelayNum > 150 ? Colour::high : Colour::mid);
    if (!model.frameTotalDelay.empty() && model.frameTotalDelayNum >= 100)
        colour(result, frameDelay, model.frameTotalDelayNum >= 150 ? Colour::high : Colour::mid);
    if (model.lostRate >= 5 && loss)
        colour(result, lossText, model.lostRate >= 10 ? Colour::high : Colour::mid);
    if (model.isCapturingPerformance)
        colour(result, model.connectTime, Colour::high);
    return result;
}
