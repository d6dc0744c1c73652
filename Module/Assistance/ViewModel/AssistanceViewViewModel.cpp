#include "Module/Assistance/ViewModel/AssistanceViewViewModel.h"

AssistanceViewViewModel::AssistanceViewViewModel(DeviceAssistEnvironment environment) {
    auto open = std::move(environment.openControlWindow);
    std::weak_ptr<std::optional<std::string>> last = windowController_;
    environment.openControlWindow = [open, last](const ConnectDeviceInput& input) {
        if (auto kept = last.lock())
            *kept = input.deviceId;
        if (open)
            open(input);
    };
    model_ = std::make_shared<DeviceAssistViewModel>(std::move(environment));
}

void AssistanceViewViewModel::startAssistance(const std::string& deviceId, const std::string& code) {
    model_->startAssistance(deviceId, code);
}
