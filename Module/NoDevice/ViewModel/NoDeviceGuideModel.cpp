#include "Module/NoDevice/ViewModel/NoDeviceGuideModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"

bool NoDeviceGuideModel::nextStep() {
    return turn(true);
}

bool NoDeviceGuideModel::previousStep() {
    return turn(false);
}

bool NoDeviceGuideModel::turn(bool forward) {
    if (isTurningPage_)
        return false;
    isTurningPage_ = true;
    Log::verbose(forward ? "NoDeviceView nextStep" : "NoDeviceView previousStep");
    if (steps_.startTurn)
        steps_.startTurn(forward);
    std::weak_ptr<NoDeviceGuideModel> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kStepSeconds, [weak, forward] {
        if (auto self = weak.lock(); self && self->steps_.hideStep)
            self->steps_.hideStep(forward);
    });
    DispatchQueue::main().asyncAfter(kTurnSeconds, [weak] {
        if (auto self = weak.lock())
            self->isTurningPage_ = false;
    });
    reportPageView(!forward);
    StatisticsEvent::report(forward ? "click_home_guide_next" : "click_home_guide_previous");
    return true;
}

void NoDeviceGuideModel::reportPageView(bool stepOne) {
    StatisticsEvent::report(
        "$AppViewScreen", {{"$title", Morvith::AnyValue(std::string(stepOne ? "home_guide" : "home_guide_mac_one"))}});
}

std::string NoDeviceGuideModel::accountLine(const std::string& text, const std::string& value) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find("()"); at != std::string::npos; at = text.find("()", from)) {
        out += text.substr(from, at - from) + "(" + value + ")";
        from = at + 2;
    }
    return out + text.substr(from);
}
