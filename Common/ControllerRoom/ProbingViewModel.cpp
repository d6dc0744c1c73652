#include "Common/ControllerRoom/ProbingViewModel.h"

#include "Common/Log/Log.h"
#include "Proto/SessionMessages.h"
#include "Proto/VexoPb.h"

void ProbingViewModel::startProbing() {
    Log::info("🅿️ Probing -- start");
    isReady_ = false;
    probingTimer_.reset();
    probingCount_ = 0;
    std::weak_ptr<ProbingViewModel> weak = weak_from_this();
    probingTimer_ = std::make_unique<Timer>(kProbingInterval, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
    tick();
}

void ProbingViewModel::tick() {
    if (probingCount_ >= probingMaxCount) {
        probingTimer_.reset();
        Log::info("🅿️ Probing -- auto top");
        return;
    }
    ++probingCount_;
    if (auto delegate = delegate_.lock())
        (void)delegate->sentProtoBufControlMessage(SessionMessages::echoRequest());
}

void ProbingViewModel::stopProbing() {
    Log::info("🅿️ Probing -- stop");
    probingTimer_.reset();
}

void ProbingViewModel::channelDidReady() {
    Log::info("🅿️ Probing -- channelDidReady");
    isReady_ = true;
    probingTimer_.reset();
}

void ProbingViewModel::reset() {
    isReady_ = false;
    probingTimer_.reset();
    probingCount_ = 0;
}
