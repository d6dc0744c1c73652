#pragma once

#include "Common/UI/BaseView.h"

#include <QPixmap>
#include <memory>
#include <optional>

class ComputerCellModel;
class ConnectButton;
class MyLabel;
class Timer;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The card of one device in the my-computers grid: name, online logo, more button and connect button; while a
// control window of the device is open, a link icon with the session's running time. It lights up while the
// pointer is over it and nothing covers it, and it never acts itself: clicks go to its model.
class MyComputerCollectionViewCell final : public BaseView {
public:
    static constexpr int kWidth = 316;
    static constexpr int kHeight = 184;

    explicit MyComputerCollectionViewCell(QWidget* parent = nullptr);
    ~MyComputerCollectionViewCell() override;

    void configure(const std::shared_ptr<ComputerCellModel>& model);
    void updateConnectingState(bool connecting);
    void updateConnectingTime();
    void resetHoverState();
    void clickMoreButton(Ruvane::MacButton* sender);
    void clickConnectButton();

    [[nodiscard]] std::shared_ptr<ComputerCellModel> cellModel() const { return cellModel_.lock(); }
    [[nodiscard]] Ruvane::ImageView* systemLogoImage() const { return systemLogoImage_; }
    [[nodiscard]] Ruvane::ImageView* connectingIcon() const { return connectingIcon_; }
    [[nodiscard]] MyLabel* connectingTime() const { return connectingTime_; }
    [[nodiscard]] Ruvane::MacButton* moreButton() const { return moreButton_; }
    [[nodiscard]] MyLabel* nameLabel() const { return nameLabel_; }
    [[nodiscard]] ConnectButton* connectButton() const { return connectButton_; }
    [[nodiscard]] bool isHovered() const { return hovered_; }
    [[nodiscard]] bool hasTimer() const { return timer_ != nullptr; }

    void layoutSubviews() override;

protected:
    void draw(QPainter& painter) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupViews();
    // Whether the pointer is over this card and not over a menu, pop-up or window that covers it.
    [[nodiscard]] bool pointerIsOverCard() const;
    void showHover();

    std::weak_ptr<ComputerCellModel> cellModel_;
    std::unique_ptr<Timer> timer_;
    bool hovered_ = false;
    Ruvane::ImageView* systemLogoImage_ = nullptr;
    Ruvane::ImageView* connectingIcon_ = nullptr;
    MyLabel* connectingTime_ = nullptr;
    Ruvane::MacButton* moreButton_ = nullptr;
    MyLabel* nameLabel_ = nullptr;
    ConnectButton* connectButton_ = nullptr;
};
