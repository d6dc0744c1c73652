#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"

#include "Common/Log/Log.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Timer.h"
#include "Resources/Localizable.h"
#include "Resources/LocalizedTable.h"

DeleteAccountViewModel::DeleteAccountViewModel()
    : DeleteAccountViewModel(UserManager::shared().email.get().value_or("")) {}

DeleteAccountViewModel::DeleteAccountViewModel(std::string email)
    : userEmail(std::move(email)), self_(std::make_shared<DeleteAccountViewModel*>(this)) {}

DeleteAccountViewModel::~DeleteAccountViewModel() {
    stopCountdown();
    isDeleting = false;
}

void DeleteAccountViewModel::startCountdown() {
    if (isCountingDown.value())
        return;
    stopCountdown();
    countdownSeconds = kCountdownSeconds;
    isCountingDown = true;
    std::weak_ptr<DeleteAccountViewModel*> weak = self_;
    countdownTimer_ = Timer::scheduled(1.0, true, [weak] {
        if (auto self = weak.lock())
            (*self)->updateCountdown();
    });
}

void DeleteAccountViewModel::updateCountdown() {
    if (countdownSeconds.value() <= 1)
        stopCountdown();
    else
        countdownSeconds = countdownSeconds.value() - 1;
    Log::debug("【倒计时】还有 " + std::to_string(countdownSeconds.value()) + " 秒");
}

void DeleteAccountViewModel::stopCountdown() {
    countdownTimer_.reset();
    countdownSeconds = 0;
    isCountingDown = false;
}

void DeleteAccountViewModel::confirmDeletion() {
    const std::string code = trimmed(verificationCode.value());
    isDeleting = true;
    onDelete(code);
}

void DeleteAccountViewModel::sendCode() {
    if (!canSendCode())
        return;
    startCountdown();
    onSendCode();
}

void DeleteAccountViewModel::cancelOperation() {
    if (isDeleting.value())
        return;
    if (currentStep.value() == DeleteAccountStep::step2)
        currentStep = DeleteAccountStep::step1;
    else
        onDismiss();
}

void DeleteAccountViewModel::step2Disappeared() {
    stopCountdown();
    isDeleting = false;
}

bool DeleteAccountViewModel::canDelete() const {
    return !verificationCode.value().empty() && hasConfirmedInformation.value() && !isDeleting.value();
}

std::string DeleteAccountViewModel::sendButtonTitle() const {
    if (isCountingDown.value())
        return Localizable::Velkor::Account::Delete::Step2::Code::sended() + " (" +
               std::to_string(countdownSeconds.value()) + "s)";
    return Localizable::Velkor::Account::Delete::Step2::Code::send();
}

DeleteAccountViewModel::EmailNotice DeleteAccountViewModel::emailNotice() const {
    // Formatted with the mark itself, so "%%" is resolved and the address goes where the mark stands.
    return makeEmailNotice(LocalizedTable::formatted("Velkor.Account.Delete.Step2.text2", "%@"), userEmail);
}

std::string DeleteAccountViewModel::trimmed(const std::string& code) {
    constexpr const char* kBlanks = " \t\n\r\v\f";
    const auto first = code.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return code.substr(first, code.find_last_not_of(kBlanks) - first + 1);
}

bool DeleteAccountViewModel::hasReachedTermsEnd(std::optional<double> markerBottom, double boxHeight) {
    return markerBottom && *markerBottom <= boxHeight + kScrolledToBottomSlack;
}

DeleteAccountViewModel::EmailNotice DeleteAccountViewModel::makeEmailNotice(const std::string& format,
                                                                            const std::string& email) {
    static const std::string kPlaceholder = "%@";
    const auto at = format.find(kPlaceholder);
    if (at == std::string::npos)
        return {format, std::nullopt, {}};
    std::string suffix = format.substr(at + kPlaceholder.size());
    // Only the first two pieces are shown.
    if (const auto next = suffix.find(kPlaceholder); next != std::string::npos)
        suffix.resize(next);
    return {format.substr(0, at), email, suffix};
}
