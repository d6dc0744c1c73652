#pragma once

#include "Common/UI/BaseViewController.h"

class MyLabel;
class SecondaryButton;
class SharingView;
namespace Ruvane {
class ImageView;
}

// The page shown once the user allows control of this computer: the sharing panel, an exit button that only
// leaves the page, and a tip under it.
class HomeSharingViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 704;

    [[nodiscard]] SharingView* sharingView() const { return sharingView_; }
    [[nodiscard]] SecondaryButton* exitButton() const { return exitButton_; }
    [[nodiscard]] MyLabel* tipsLabel() const { return tipsLabel_; }

    void loadView() override;
    void viewDidLoad() override;
    void clickExitButton();

private:
    void setupViews();
    void layout();

    SharingView* sharingView_ = nullptr;
    SecondaryButton* exitButton_ = nullptr;
    QWidget* tipsRow_ = nullptr;
    Ruvane::ImageView* tipsImage_ = nullptr;
    MyLabel* tipsLabel_ = nullptr;
};
