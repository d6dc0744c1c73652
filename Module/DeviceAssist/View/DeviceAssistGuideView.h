#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

class CommonMainButton;
class QLabel;

// The one-time tip under the assistance page's id field.
class DeviceAssistGuideView final : public BaseView {
public:
    static constexpr QSize kSize{248, 118};

    explicit DeviceAssistGuideView(QWidget* parent = nullptr);

    std::function<void()> actionCallback;
    [[nodiscard]] CommonMainButton* actionButton() const { return button_; }

protected:
    void layoutSubviews() override;

private:
    QLabel* label_;
    CommonMainButton* button_;
};
