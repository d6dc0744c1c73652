#pragma once

#include "Common/UI/BaseView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"

#include <QPointer>
#include <functional>
#include <memory>

class CustomLabel;
class HoverTracking;
class HomeDeviceOptionView;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The card's information panel: the state chip, the name, the file-transfer button, the more area with its menu of
// device actions, the all-applications area and the choose-device area with the device count, and a one-time
// file-transfer guide. Every click becomes an action for the view model's delegate; the panel decides nothing.
class HomeDeviceInfoView final : public BaseView {
public:
    static constexpr double kNameMaxWidth = 462;
    static constexpr double kPressDelay = 0.3;

    enum class Area { none, more, allGame, chooseDevice };
    enum class Look { normal, hover, pressed };

    // Makes the file-transfer guide shown under the button; the panel shows none while it is unset.
    using GuideFactory = std::function<QWidget*(QWidget* parent)>;
    static GuideFactory& fileTransGuideFactory();

    explicit HomeDeviceInfoView(QWidget* parent = nullptr);
    ~HomeDeviceInfoView() override;

    std::weak_ptr<HomeDeviceInfoViewModel> viewModel;

    void updateDeviceName();
    void updateDeviceStatus();
    void updateDeviceCount();
    void updateFileTransferSwitch();
    void addFileTransGuideView();
    void removeFileTransGuideView();
    void goFileTransferWindow();
    // Opens (true) or closes (false) the more menu; the completion runs after a close.
    void showMoreMenu(bool show, std::function<void()> completion = {});
    // An action chosen in the more menu: the menu closes first, then the action goes on.
    void optionMenuDidChoose(HomeDeviceUserAction action);
    // Where the more menu's top-left corner goes on screen.
    [[nodiscard]] QPoint moreMenuPosition() const;

    [[nodiscard]] Area areaAt(QPointF point) const;
    [[nodiscard]] Look lookOf(Area area) const;
    [[nodiscard]] QString nameText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] Ruvane::MacButton* fileTransferButton() const { return fileTransferButton_; }
    [[nodiscard]] QWidget* moreArea() const { return deviceMoreView_; }
    [[nodiscard]] QWidget* allGameArea() const { return allGameView_; }
    [[nodiscard]] QWidget* chooseDeviceArea() const { return chooseDeviceView_; }
    [[nodiscard]] QWidget* nameLabel() const;
    [[nodiscard]] QWidget* guideView() const { return fileTransferGuideView_; }
    [[nodiscard]] bool guideShown() const;
    [[nodiscard]] HomeDeviceOptionView* optionMenu() const { return deivceOptionView_; }
    [[nodiscard]] const QPixmap& moreArrow() const;

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setLook(Area area, Look look);
    void hoverAreas(QPointF point);
    void pressAfterDelay(Area area, HomeDeviceUserAction action);

    HomeDeviceOptionView* deivceOptionView_ = nullptr;
    Ruvane::View* statusView_ = nullptr;
    Ruvane::View* statusPoint_ = nullptr;
    CustomLabel* status_ = nullptr;
    CustomLabel* nameLabel_ = nullptr;
    Ruvane::View* deviceMoreView_ = nullptr;
    Ruvane::ImageView* deviceMoreButton_ = nullptr;
    Ruvane::View* allGameView_ = nullptr;
    Ruvane::ImageView* allGameIcon_ = nullptr;
    CustomLabel* allGameText_ = nullptr;
    Ruvane::View* chooseDeviceView_ = nullptr;
    Ruvane::ImageView* chooseDeviceIcon_ = nullptr;
    CustomLabel* chooseDeviceText_ = nullptr;
    CustomLabel* chooseDeviceCount_ = nullptr;
    Ruvane::MacButton* fileTransferButton_ = nullptr;
    QPointer<QWidget> fileTransferGuideView_;
    bool guideAdded_ = false;
    double moreAreaGap_ = 60;
    Look moreLook_ = Look::normal;
    Look allGameLook_ = Look::normal;
    Look chooseLook_ = Look::normal;
    HoverTracking* hover_ = nullptr;
};
