#pragma once

#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"

#include <functional>
#include <memory>
#include <string>

// The older assistance page's model: the same start as the home window's page, keeping the control window it
// opened last.
class AssistanceViewViewModel final {
public:
    explicit AssistanceViewViewModel(DeviceAssistEnvironment environment);

    void startAssistance(const std::string& deviceId, const std::string& code);
    void setContainerController(std::weak_ptr<DeviceAssistPage> page) { model_->containerController = std::move(page); }

    // The device of the control window opened last, as a token the page can look for.
    [[nodiscard]] const std::optional<std::string>& windowController() const { return *windowController_; }
    [[nodiscard]] const std::shared_ptr<DeviceAssistViewModel>& model() const { return model_; }

private:
    std::shared_ptr<std::optional<std::string>> windowController_ = std::make_shared<std::optional<std::string>>();
    std::shared_ptr<DeviceAssistViewModel> model_;
};
