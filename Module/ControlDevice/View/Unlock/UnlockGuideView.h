#pragma once

#include "Common/UI/BaseView.h"
#include "Ruvane/MacButton.h"

#include <QPointer>
#include <functional>

class CustomLabel;
namespace Ruvane {
class MacButton;
}

// The first-time guide of remote unlock: a white strip with a text, an open button and a close button. Closing it
// leaves a hint for 2 s and then hides it for good.
class UnlockGuideView final : public BaseView {
public:
    static constexpr double kHideAfterClose = 2.0;

    explicit UnlockGuideView(QWidget* parent = nullptr);

    std::function<void()> closeBlock;
    std::function<void()> openBlock;

    void clickOpenButton();
    void clickCloseButton();
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] Ruvane::MacButton* openButton() const { return openButton_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

private:
    [[nodiscard]] double openTitleWidth() const;

    CustomLabel* titleLabel_;
    QPointer<Ruvane::MacButton> openButton_;
    QPointer<Ruvane::MacButton> closeButton_;
};
