#include "Module/Login/National/ViewModel/CodeInputViewModel.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/Timer.h"
#include "Resources/Localizable.h"

namespace {
using Weak = std::weak_ptr<CodeInputViewModel>;
}

std::shared_ptr<CodeInputViewModel> CodeInputViewModel::make(Dependencies dependencies) {
    return std::shared_ptr<CodeInputViewModel>(new CodeInputViewModel(std::move(dependencies)));
}

CodeInputViewModel::CodeInputViewModel(Dependencies d) : dependencies_(std::move(d)) {
    auto& d_ = dependencies_;
    if (!d_.getVerifyCode)
        d_.getVerifyCode = [] { return LoginManager::shared().getVerifyCode(); };
    if (!d_.login)
        d_.login = [](const std::string& code) { return LoginManager::shared().login(code); };
    if (!d_.setupRootWindow) {
        d_.setupRootWindow = [](bool show) {
            if (auto program = ProgramContext::current())
                program->setupRootWindow(show);
        };
    }
    if (!d_.dataEvent)
        d_.dataEvent = [](std::string_view id) { DataEvent(id); };
    if (!d_.report)
        d_.report = [](std::string_view id) { StatisticsEvent::report(id); };
}

CodeInputViewModel::~CodeInputViewModel() = default;

std::string CodeInputViewModel::getCodeButtonTitle() const {
    if (isGetCodeButtonEnabled())
        return Localizable::CodeVerify::retrieveCode();
    return Localizable::CodeVerify::getCode() + " " + std::to_string(lastShownCount_) + "s";
}

std::string CodeInputViewModel::descriptionText() {
    auto& manager = LoginManager::shared();
    return Localizable::CodeVerify::desc() + " +" + manager.regionCode.value() + " " +
           manager.maskedPhoneNumber().value_or("");
}

void CodeInputViewModel::changed() {
    if (onChange)
        onChange();
}

void CodeInputViewModel::viewDidAppear() {
    auto& manager = LoginManager::shared();
    // A countdown still running for the same number means its code is still on the way.
    canSendCode =
        !(timerCount_ != 0 && manager.lastPhoneNumber && *manager.lastPhoneNumber == manager.phoneNumber.value_or(""));
    requestCode();
}

void CodeInputViewModel::requestCode() {
    if (!canSendCode)
        return;
    shouldPushCodeInputEvent = true;
    dependencies_.getVerifyCode().observe([self = Weak(weak_from_this())](const Promise<bool>::Result& result) {
        auto model = self.lock();
        if (!model)
            return;
        if (result.index() == 0) {
            model->startTimer();
            return;
        }
        model->stopTimer();
        model->changed();
        if (model->showError)
            model->showError(std::get<1>(result));
    });
}

void CodeInputViewModel::startTimer() {
    timerCount_ = kCountdownSeconds;
    timer_ = std::make_unique<Timer>(1.0, true, [self = Weak(weak_from_this())] {
        if (auto model = self.lock())
            model->countdownTick();
    });
    countdownTick();
}

void CodeInputViewModel::stopTimer() {
    timer_.reset();
    timerCount_ = 0;
}

void CodeInputViewModel::countdownTick() {
    if (timerCount_ <= 0) {
        stopTimer();
        changed();
        dependencies_.report("VerificationFlush");
        return;
    }
    lastShownCount_ = timerCount_;
    --timerCount_;
    changed();
}

void CodeInputViewModel::didClickRetryButton() {
    canSendCode = true;
    dependencies_.dataEvent("reget_verify_code");
    dependencies_.report("click_verify_code_resent");
    requestCode();
}

void CodeInputViewModel::setCodeError(bool showing) {
    if (showingCodeError_ == showing)
        return;
    showingCodeError_ = showing;
    changed();
}

void CodeInputViewModel::inputChanged() {
    setCodeError(false);
    if (shouldPushCodeInputEvent) {
        dependencies_.dataEvent("verify_code_input");
        shouldPushCodeInputEvent = false;
    }
}

void CodeInputViewModel::didCompleteInput(const std::string& code) {
    dependencies_.report("input_verify_code_finish");
    // One login at a time: a sixth digit typed again while the first answer is out is not a second login.
    if (loggingIn_)
        return;
    loggingIn_ = true;
    dependencies_.login(code).observe([self = Weak(weak_from_this())](const Promise<bool>::Result& result) {
        auto model = self.lock();
        if (!model)
            return;
        model->loggingIn_ = false;
        if (result.index() == 0) {
            model->dependencies_.setupRootWindow(true);
            return;
        }
        const Error& error = std::get<1>(result);
        const APIError* service = APIError::from(error);
        if (service && service->serviceCode() == kIncorrectCode)
            model->setCodeError(true);
        else if (model->showError)
            model->showError(error);
    });
}
