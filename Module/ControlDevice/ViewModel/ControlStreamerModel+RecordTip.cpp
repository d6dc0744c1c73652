#include "Common/Log/Log.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Clock.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>

namespace {

constexpr double kTipShownFor = 10;
constexpr double kTipPause = 60;
constexpr int kGeneralQuality = 2;
constexpr int kAutoQuality = 5;
constexpr int kLowestFps = 30;

struct TipChoice {
    const char* key;
    const char* word;
};

} // namespace

ConnectInfoRecordTip& ControlStreamerModel::recordTip() {
    if (recordTip_)
        return *recordTip_;
    recordTip_ = std::make_unique<ConnectInfoRecordTip>();
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    recordTip_->displayDelayNoticeForLocal = [weak](RecordTipType type) {
        if (auto self = weak.lock())
            self->handleNetworkObserverForLocal(type);
    };
    recordTip_->displayDelayNoticeForStreamer = [weak](StreamerAbnormalReason type) {
        if (auto self = weak.lock())
            self->handleNetworkObserverForStreamer(type);
    };
    return *recordTip_;
}

bool ControlStreamerModel::isAtLowestVideoSetting() const {
    auto owner = manager.lock();
    if (!owner)
        return false;
    const CustomVideoConfig& config = owner->customVideoConfig;
    if (config.startCustomBitrate.value_or(false))
        return config.customBitrateValue && *config.customBitrateValue <= 1 && config.fps == kLowestFps;
    return config.frameQuality == kGeneralQuality && config.fps == kLowestFps;
}

void ControlStreamerModel::handleNetworkObserverForLocal(RecordTipType type) {
    handleRecordTip(type, std::nullopt);
}

void ControlStreamerModel::handleNetworkObserverForStreamer(StreamerAbnormalReason type) {
    handleRecordTip(std::nullopt, type);
}

void ControlStreamerModel::handleRecordTip(std::optional<RecordTipType> local,
                                           std::optional<StreamerAbnormalReason> engine) {
    auto owner = manager.lock();
    auto page = owner ? owner->containerWindowController() : nullptr;
    if (!page || page->contentPage() != ControlDeviceWindowing::ContentPage::controlPage) {
        Log::verbose("弱网提示-没有控制页");
        return;
    }
    ConnectInfoRecordTip& tip = recordTip();
    const double now = Clock::current().wallTime();
    const bool buttonShown = page->isRecordTipButtonVisible();
    const bool viewShown = page->isRecordTipViewVisible();
    if (buttonShown && viewShown && now - tip.diplayTipContinueShowTimeStamp >= kTipShownFor) {
        Log::verbose("弱网提示-显示够10秒-隐藏");
        page->hideRecordTip();
        return;
    }
    const bool calm = local ? *local == RecordTipType::normal : *engine == StreamerAbnormalReason::none;
    if (calm) {
        if ((!buttonShown && !viewShown) || now - tip.diplayTipContinueShowTimeStamp < kTipShownFor)
            return;
        Log::verbose("弱网提示-恢复正常-隐藏");
        page->hideRecordTip();
        return;
    }
    if (!(now - tip.diplayTipNextShowTimeStamp > kTipPause)) {
        Log::verbose("弱网提示-60秒内已经提示过");
        return;
    }

    const bool network = local ? *local == RecordTipType::network : *engine == StreamerAbnormalReason::network;
    const CustomVideoConfig* config = owner ? &owner->customVideoConfig : nullptr;
    const bool lowest = isAtLowestVideoSetting();
    // Which of a row's three sentences: what the user can still lower.
    const int column = (!config || config->startCustomBitrate.value_or(false) || config->frameQuality != kAutoQuality)
                           ? 0
                           : (config->fps == kLowestFps ? 1 : 2);
    TipChoice choice{};
    if (network) {
        static constexpr const char* kRow[] = {"Control.Connection.notice1", "Control.Connection.notice2",
                                               "Control.Connection.notice7"};
        choice = lowest ? TipChoice{"Control.Connection.notice2", "network_setting"}
                        : TipChoice{kRow[column], "network_poor_quality"};
    } else if (!lowest) {
        static constexpr const char* kRow[] = {"Control.Connection.notice3", "Control.Connection.notice9",
                                               "Control.Connection.notice8"};
        choice = {kRow[column], "performance_setting"};
    } else {
        constexpr TipChoice softCoding{"Control.Connection.notice4", "performance_soft_coding"};
        constexpr TipChoice poorHost{"Control.Connection.notice6", "performance_poor_host"};
        constexpr TipChoice poorClient{"Control.Connection.notice5", "performance_poor_client"};
        if (local == RecordTipType::lagByFrameInterval) {
            if (reportQosStats && reportQosStats->encoder_type() == "software")
                choice = softCoding;
            else
                choice = natInfoUpload.sendingDelayInterval > 100 ? poorHost : poorClient;
        } else if (local == RecordTipType::lagByFrameItem) {
            choice = natInfoUpload.decodeMsInterval > 100 ? poorClient : poorHost;
        } else if (engine == StreamerAbnormalReason::driver) {
            choice = softCoding;
        } else if (engine == StreamerAbnormalReason::controlledSource) {
            choice = poorHost;
        } else {
            choice = poorClient;
        }
    }
    const std::string sentence = LocalizedTable::text(choice.key);
    const auto& silenced = tip.displayedNoticeArr;
    if (std::find(silenced.begin(), silenced.end(), sentence) != silenced.end()) {
        Log::verbose("弱网提示-用户选择了不再提示-" + std::string(choice.key));
        return;
    }
    if (!buttonShown && !viewShown) {
        Log::verbose("弱网提示-显示-" + std::string(choice.key));
        page->showRecordTip(network ? "control_record_tip_network" : "control_record_tip_lag", sentence);
        tip.diplayTipContinueShowTimeStamp = now;
        tip.diplayTipNextShowTimeStamp = now;
    }
    ControlSessionAnalytics::statistics("show_button_kale", {{"type_string", std::string(choice.word)}});
}
