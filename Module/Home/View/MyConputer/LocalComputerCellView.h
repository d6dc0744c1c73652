#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Room/HomeConnectionState.h"

#include <functional>
#include <memory>

class ComputerCellModel;
class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The card of this computer above the grid: its name as the service knows it and an icon that follows the home
// connection. Its more button opens this computer's card menu.
class LocalComputerCellView final : public BaseView {
public:
    static constexpr int kMinimumWidth = 316;
    static constexpr int kHeight = 69;

    explicit LocalComputerCellView(QWidget* parent = nullptr);

    std::function<void(Ruvane::MacButton* sender)> didClickMoreButtonCallBack;

    void bind(const std::shared_ptr<ComputerCellModel>& model);
    void updateConnectionState(HomeConnectionState state);
    void clickMoreButton();

    [[nodiscard]] Ruvane::ImageView* systemLogoImage() const { return systemLogoImage_; }
    [[nodiscard]] MyLabel* nameLabel() const { return nameLabel_; }
    [[nodiscard]] Ruvane::MacButton* moreButton() const { return moreButton_; }
    [[nodiscard]] QSize sizeHint() const override;

    void layoutSubviews() override;

private:
    void setupViews();

    BaseView* containerView_ = nullptr;
    Ruvane::ImageView* localImage_ = nullptr;
    Ruvane::ImageView* systemLogoImage_ = nullptr;
    MyLabel* nameLabel_ = nullptr;
    Ruvane::MacButton* moreButton_ = nullptr;
};
