#pragma once

#include "Common/UI/BaseView.h"

class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The invitation to install the mobile app: a card with a title, a description and the download code (a fixed
// picture), and a close button under the card. Its pop-up decides size and background.
class MobileQRCodeView : public BaseView {
public:
    static constexpr int kCardWidth = 228;
    static constexpr int kCardHeight = 280;

    explicit MobileQRCodeView(QWidget* parent = nullptr);

    [[nodiscard]] Ruvane::ImageView& qRCodeImageView() const { return *qRCodeImageView_; }
    [[nodiscard]] MyLabel& titleLabel() const { return *titleLabel_; }
    [[nodiscard]] MyLabel& descrLabel() const { return *descrLabel_; }
    [[nodiscard]] Ruvane::MacButton& closeButton() const { return *closeButton_; }

    // Dismisses the first controller the window's content controller presented: inside a pop-up, the pop-up.
    void clickClose();

protected:
    void layoutSubviews() override;

private:
    BaseView* card_;
    MyLabel* titleLabel_;
    Ruvane::ImageView* icon_;
    MyLabel* descrLabel_;
    Ruvane::ImageView* qRCodeImageView_;
    Ruvane::MacButton* closeButton_;
};
