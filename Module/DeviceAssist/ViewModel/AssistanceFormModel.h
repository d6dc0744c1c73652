#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The device-id and access-code form both assistance pages share: what a field keeps of what was typed or
// pasted, when the start button is enabled, and when a start goes ahead. The pages write the field texts back
// from here and show placeholders and clear buttons from the texts.
class AssistanceFormModel final {
public:
    static constexpr std::size_t maxDeviceIDLength = 9;
    static constexpr std::size_t maxDeviceCodeLength = 8;

    AssistanceFormModel() = default;
    // A text equal to its field's placeholder never counts as filled in.
    AssistanceFormModel(std::string deviceIdPlaceholder, std::string deviceCodePlaceholder);

    // Digits only, at most 9.
    [[nodiscard]] static std::string filterDeviceId(std::string_view text);
    // Letters and digits only, at most 8; upper-cased unless the page keeps the case.
    [[nodiscard]] static std::string filterDeviceCode(std::string_view text, bool upperCase = true);

    // The older page keeps the case of a typed code.
    bool upperCasesCode = true;

    // A field's text changed: the filtered text to write back into the field.
    const std::string& deviceIdChanged(std::string_view text);
    const std::string& deviceCodeChanged(std::string_view text);
    // Clearing the id clears the code too.
    void clearDeviceId();
    void clearDeviceCode();
    // A history entry was chosen: the id, and its stored code when there is one (else the code is cleared).
    void chooseHistory(const std::string& deviceId, const std::map<std::string, std::string>& storedCodes);

    [[nodiscard]] const std::string& deviceId() const { return deviceId_; }
    [[nodiscard]] const std::string& deviceCode() const { return deviceCode_; }
    [[nodiscard]] bool canStart() const;

    // Set by the page's model while a start runs.
    void setConnecting(bool connecting) { connecting_ = connecting; }
    [[nodiscard]] bool isConnecting() const { return connecting_; }

    // The start button: hands the texts on unless a start is running.
    void startRemoteControl();
    // Return in the page's window: starts only when the button is enabled. True when it started.
    bool returnPressed();

    std::function<void(const std::string& deviceId, const std::string& code)> connectDevice;

private:
    std::string deviceIdPlaceholder_;
    std::string deviceCodePlaceholder_;
    std::string deviceId_;
    std::string deviceCode_;
    bool connecting_ = false;
};
