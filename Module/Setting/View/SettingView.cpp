#include "Module/Setting/View/SettingView.h"

#include "Common/Popup/CommonPopupContentViewController.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefault.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

using Ruvane::MacButton;
using State = Ruvane::MacButtonState;

namespace {

CustomLabel* label(const std::string& text, QWidget* parent) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(13));
    label->setTextColor(Colors::color_setting_center_title.color());
    label->setStringValue(QString::fromStdString(text));
    return label;
}

void setImages(MacButton& button, const char* off, const char* offHover, const char* on, const char* onHover,
               Ruvane::ImagePosition position) {
    button.setImage(assetImage(off), State::normal, position);
    button.setImage(assetImage(offHover), State::hover, position);
    button.setImage(assetImage(on), State::selected, position);
    button.setImage(assetImage(onHover), State::selected | State::hover, position);
    button.setImage(assetImage(onHover), State::selected | State::active, position);
}

MacButton* choiceButton(const std::string& title, QWidget* parent) {
    auto* button = new MacButton(parent);
    setImages(*button, "setting_center_checkbox_un_normal", "setting_center_checkbox_un_hover",
              "setting_center_checkbox_on_normal", "setting_center_checkbox_on_hover",
              Ruvane::ImagePosition::imageLeft);
    button->setTitle(QString::fromStdString(title), State::normal);
    button->setTitleColor(Colors::color_setting_center_title.color(), State::normal);
    button->setButtonFont(appFont(13));
    button->setAlignment(Qt::AlignLeft);
    button->setTitleEdgeInset({0, 2, 0, 0});
    return button;
}

} // namespace

SettingView::SettingView(QWidget* parent) : BaseView(parent) {
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Colors::color_setting_center_bg.color());
    setPalette(look);

    topBar_ = new CommonPopTopBar(this);
    topBar_->delegate = this;
    topBar_->title()->setStringValue(QString::fromStdString(Localizable::Setting::Menu::setting()));
    topBar_->setGeometry(0, 0, 524, 32);

    auto* heading = label(Localizable::Setting::Menu::Common::settings(), this);
    heading->setGeometry(20, 64, 104, 20);
    auto* autoStartLabel = label(Localizable::Setting::AutoStart::subTitle(), this);
    autoStartLabel->setGeometry(144, 64, 300, 20);

    autoStartButton_ = new MacButton(this);
    setImages(*autoStartButton_, "setting_center_autoStart_un_normal", "setting_center_autoStart_un_hover",
              "setting_center_autoStart_on_normal", "setting_center_autoStart_on_hover",
              Ruvane::ImagePosition::imageOnly);
    autoStartButton_->setGeometry(524 - 15 - 38, 64, 38, 20);
    autoStartButton_->setSelected(
        UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).get());

    auto* closeLabel = label(Localizable::Setting::ClosingWindow::title(), this);
    closeLabel->setGeometry(20, 116, 104, 20);
    hideToMenuBarButton_ = choiceButton(Localizable::Setting::ClosingWindow::hideToMenuBar(), this);
    hideToMenuBarButton_->setGeometry(144, 114, 300, 22);
    exitProgramButton_ = choiceButton(Localizable::Setting::ClosingWindow::quit(), this);
    exitProgramButton_->setGeometry(144, 114 + 22 + 14, 300, 22);
    const bool quits = KeyValueStorageManager::shared().closeImmediately.get();
    hideToMenuBarButton_->setSelected(!quits);
    exitProgramButton_->setSelected(quits);

    for (auto* button : {autoStartButton_, hideToMenuBarButton_, exitProgramButton_})
        button->addTarget(this, [this](MacButton& sender) { didClickButton(&sender); });
}

void SettingView::didClickButton(MacButton* sender) {
    if (sender == autoStartButton_) {
        autoStartButton_->setSelected(!autoStartButton_->isSelected());
        if (delegate)
            delegate->settingViewDidClickAutoStart(*autoStartButton_);
    } else if (sender == hideToMenuBarButton_) {
        if (hideToMenuBarButton_->isSelected())
            return;
        hideToMenuBarButton_->setSelected(true);
        exitProgramButton_->setSelected(false);
        if (delegate)
            delegate->settingViewDidChooseHideToMenuBar();
    } else if (sender == exitProgramButton_) {
        if (exitProgramButton_->isSelected())
            return;
        exitProgramButton_->setSelected(true);
        hideToMenuBarButton_->setSelected(false);
        if (delegate)
            delegate->settingViewDidChooseExit();
    }
}

void SettingView::popTopBarDidClickClose() {
    for (QWidget* widget = this; widget; widget = widget->parentWidget()) {
        auto* owner = Ruvane::ViewController::owning(widget);
        if (auto* content = dynamic_cast<CommonPopupContentViewController*>(owner)) {
            content->input.reset();
            content->dismiss();
            return;
        }
    }
}
