#include "Module/DeviceAssist/ViewModel/AssistanceFormModel.h"

#include "Extension/String+Helpers.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

template <class Keep> std::string filtered(std::string_view text, std::size_t limit, Keep keep) {
    std::string result;
    for (char c : text) {
        if (result.size() == limit)
            break;
        if (auto kept = keep(c))
            result.push_back(kept);
    }
    return result;
}

} // namespace

AssistanceFormModel::AssistanceFormModel(std::string deviceIdPlaceholder, std::string deviceCodePlaceholder)
    : deviceIdPlaceholder_(std::move(deviceIdPlaceholder)), deviceCodePlaceholder_(std::move(deviceCodePlaceholder)) {}

std::string AssistanceFormModel::filterDeviceId(std::string_view text) {
    return filtered(text, maxDeviceIDLength, [](char c) { return isDigit(c) ? c : '\0'; });
}

std::string AssistanceFormModel::filterDeviceCode(std::string_view text, bool upperCase) {
    // The whole text is upper-cased before filtering, so a letter that upper-cases to Latin ones ("ß", "ı", "ﬁ")
    // is kept as those letters rather than dropped.
    if (upperCase)
        return filtered(uppercased(text), maxDeviceCodeLength,
                        [](char c) { return isDigit(c) || isUpperLetter(c) ? c : '\0'; });
    return filtered(text, maxDeviceCodeLength,
                    [](char c) { return isDigit(c) || isUpperLetter(c) || isLowerLetter(c) ? c : '\0'; });
}

const std::string& AssistanceFormModel::deviceIdChanged(std::string_view text) {
    deviceId_ = filterDeviceId(text);
    return deviceId_;
}

const std::string& AssistanceFormModel::deviceCodeChanged(std::string_view text) {
    deviceCode_ = filterDeviceCode(text, upperCasesCode);
    return deviceCode_;
}

void AssistanceFormModel::clearDeviceId() {
    deviceId_.clear();
    clearDeviceCode();
}

void AssistanceFormModel::clearDeviceCode() {
    deviceCode_.clear();
}

void AssistanceFormModel::chooseHistory(const std::string& deviceId,
                                        const std::map<std::string, std::string>& storedCodes) {
    // The entry came from our own store; it is taken as it stands, like a pick from a list.
    deviceId_ = deviceId;
    auto code = deviceId.empty() ? storedCodes.end() : storedCodes.find(deviceId);
    if (code != storedCodes.end())
        deviceCode_ = code->second;
    else
        clearDeviceCode();
}

bool AssistanceFormModel::canStart() const {
    const bool idValid = deviceId_.size() == maxDeviceIDLength && deviceId_ != deviceIdPlaceholder_;
    const bool codeValid = deviceCode_.size() == maxDeviceCodeLength && deviceCode_ != deviceCodePlaceholder_;
    return idValid && codeValid;
}

void AssistanceFormModel::startRemoteControl() {
    if (connecting_)
        return;
    if (connectDevice)
        connectDevice(deviceId_, deviceCode_);
}

bool AssistanceFormModel::returnPressed() {
    if (!canStart() || connecting_)
        return false;
    startRemoteControl();
    return true;
}
