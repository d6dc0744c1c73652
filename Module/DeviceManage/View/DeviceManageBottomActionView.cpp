#include "Module/DeviceManage/View/DeviceManageBottomActionView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceManage/DeviceManageProtocol.h"
#include "Module/DeviceManage/ViewModel/DeviceManageBottomActionState.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>

DeviceManageBottomActionView::DeviceManageBottomActionView(QWidget* parent) : BaseView(parent) {
    setObjectName("deviceManageActions");
    setLayerBackgroundColor(Colors::color_device_manage_bottom_bg.color());
    topLine_ = new BaseView(this);
    topLine_->setLayerBackgroundColor(Colors::color_device_manage_bottom_top_line.color());
    using State = Ruvane::MacButton::State;
    deleteButton_ = new Ruvane::MacButton(this);
    deleteButton_->setObjectName("deviceManageDelete");
    const std::pair<State, const char*> states[] = {{State::normal, "device_manage_bottom_delete_bg_normal"},
                                                    {State::hover, "device_manage_bottom_delete_bg_hover"},
                                                    {State::active, "device_manage_bottom_delete_bg_click"},
                                                    {State::disable, "device_manage_bottom_delete_bg_disable"}};
    for (const auto& [state, image] : states)
        deleteButton_->setBackgroundImage(assetImage(image), state, 1);
    deleteButton_->setTitleColor(Colors::color_device_manage_delete_title.color(), State::normal);
    deleteButton_->setTitleColor(Colors::color_device_manage_delete_title_disable.color(), State::disable);
    deleteButton_->setTitle(QString::fromStdString(Localizable::DeviceManage::deleteDevice()), State::normal);
    deleteButton_->setButtonFont(appFont(13));
    deleteButton_->addTarget(this, [this](Ruvane::MacButton&) { clickDeleteButton(); });
    controlIcon_ = new Ruvane::ImageView(assetImage("device_manage_control_icon"), this);
    controlTitle_ = new CustomLabel(this);
    controlTitle_->setTextFont(appFont(13));
    controlTitle_->setTextColor(Colors::color_device_manage_control_title.color());
    controlTitle_->setStringValue(QString::fromStdString(Localizable::DeviceManage::Tips::remoteingCannotOperate()));
    controlIcon_->hide();
    controlTitle_->hide();
}

void DeviceManageBottomActionView::reload(const std::shared_ptr<DeviceManageListViewModel>& viewModel) {
    viewModel_ = viewModel;
    const auto state = DeviceManageBottomActionState::from(viewModel);
    deleteButton_->setVisible(!state.deleteHidden);
    deleteButton_->setEnabled(state.deleteEnabled);
    controlIcon_->setVisible(state.tipShown);
    controlTitle_->setVisible(state.tipShown);
}

void DeviceManageBottomActionView::clickDeleteButton() {
    auto list = viewModel_.lock();
    auto page = list ? list->delegate.lock() : nullptr;
    if (auto selected = page ? list->selectedDevice() : nullptr)
        page->deleteDevice(selected);
}

void DeviceManageBottomActionView::layoutSubviews() {
    topLine_->setGeometry(0, 0, width(), 1);
    deleteButton_->setGeometry(20, height() / 2 - 14, 76, 28);
    const QSize icon = assetImage("device_manage_control_icon").deviceIndependentSize().toSize();
    controlIcon_->setGeometry(20 + 76 + 8, height() / 2 - icon.height() / 2, icon.width(), icon.height());
    const int left = controlIcon_->geometry().right() + 1;
    controlTitle_->setGeometry(left, height() / 2 - 9, std::max(0, width() - left - 8), 18);
}
