#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class MainButton;
class MyLabel;
class RemoteHelpDelegate;
namespace Ruvane {
class ImageView;
}

// The invitation to let another device take control of this computer: its code and password (placeholders), a
// tip, and a button that opens the sharing page on the host page's stack.
class ShareView final : public BaseView {
public:
    explicit ShareView(QWidget* parent = nullptr);

    std::weak_ptr<RemoteHelpDelegate> delegate;

    [[nodiscard]] MyLabel* shareIdTitleLabel() const { return shareIdTitleLabel_; }
    [[nodiscard]] MyLabel* shareIdLabel() const { return shareIdLabel_; }
    [[nodiscard]] MyLabel* codeTitleLabel() const { return codeTitleLabel_; }
    [[nodiscard]] MyLabel* codeLabel() const { return codeLabel_; }
    [[nodiscard]] MyLabel* tipsLabel() const { return tipsLabel_; }
    [[nodiscard]] MainButton* allowButton() const { return allowButton_; }

    void clickAllowControlButton();

protected:
    void layoutSubviews() override;

private:
    MyLabel* shareIdTitleLabel_ = nullptr;
    MyLabel* shareIdLabel_ = nullptr;
    MyLabel* codeTitleLabel_ = nullptr;
    MyLabel* codeLabel_ = nullptr;
    Ruvane::ImageView* tipsImage_ = nullptr;
    MyLabel* tipsLabel_ = nullptr;
    MainButton* allowButton_ = nullptr;
};
