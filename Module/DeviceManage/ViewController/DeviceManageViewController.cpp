#include "Module/DeviceManage/ViewController/DeviceManageViewController.h"

#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Module/DeviceManage/View/DeviceManageBottomActionView.h"
#include "Module/DeviceManage/View/DeviceManageDetailView.h"
#include "Module/DeviceManage/View/DeviceManageListView.h"
#include "Module/DeviceManage/View/DeviceManageView.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

DeviceManageViewController::DeviceManageViewController(DeviceManageViewModel::Services services)
    : flow_(DeviceManagePageFlow::make(*this, std::move(services))) {}

DeviceManageViewController::~DeviceManageViewController() {
    flow_->detach();
}

void DeviceManageViewController::loadView() {
    auto* root = new BaseView();
    root->resize(kSize);
    deviceManageView_ = new DeviceManageView(root);
    setView(root);
}

void DeviceManageViewController::viewWillLayout() {
    deviceManageView_->setGeometry(view()->rect());
}

void DeviceManageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    deviceManageView_->setGeometry(view()->rect());
    flow_->start();
}

void DeviceManageViewController::refreshViews(const std::shared_ptr<DeviceManageListViewModel>& list) {
    deviceManageView_->listView()->viewModel = list;
    deviceManageView_->listView()->reloadData();
    deviceManageView_->detailView()->reload(list);
    deviceManageView_->actionView()->reload(list);
}

void DeviceManageViewController::updateLayout(bool showDetail, bool hideAction) {
    deviceManageView_->updateLayout(showDetail, hideAction);
}

void DeviceManageViewController::reloadListTable() {
    deviceManageView_->listView()->reloadData();
}

void DeviceManageViewController::showLoading(const std::string& text) {
    // The box grows past this when the text needs it.
    myToast().showLoading(view(), QString::fromStdString(text), 90);
}

void DeviceManageViewController::hideLoading() {
    myToast().hideLoading();
}

void DeviceManageViewController::showError(const Error& error) {
    myToast().showError(view(), error);
}

void DeviceManageViewController::showSuccessToast(const std::string& text) {
    myToast().showToast(QString::fromStdString(text), std::nullopt, view(), true, ToastLevel::haveIconWithCorrect, 1.0,
                        80, true);
}

EditMyComputerNameView* DeviceManageViewController::editView() const {
    if (!editPopup_ || !editPopup_->input)
        return nullptr;
    return dynamic_cast<EditMyComputerNameView*>(editPopup_->input->customView.data());
}

bool DeviceManageViewController::showEditPopup(const std::string& name, std::function<bool(const std::string&)> confirm,
                                               std::function<void()> cancel) {
    CommonPopupContentViewController* host = nullptr;
    for (QWidget* w = view()->parentWidget(); w && !host; w = w->parentWidget())
        host = dynamic_cast<CommonPopupContentViewController*>(Ruvane::ViewController::owning(w));
    if (!host)
        return false;
    auto* editView = new EditMyComputerNameView(QString::fromStdString(name));
    auto input = std::make_shared<CommonPopupInput>();
    input->customView = editView;
    input->background = Colors::color_device_manage_popup_bg.color();
    editPopup_ = std::make_shared<CommonPopup>(input);
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<DeviceManageViewController>(weak.lock()); };
    editPopup_->dismissFinishCallBack =
        CommonPopup::releaseWhenDismissed(editPopup_, [page]() -> std::shared_ptr<CommonPopup>* {
            auto self = page();
            return self ? &self->editPopup_ : nullptr;
        });
    QPointer<EditMyComputerNameView> field(editView);
    editView->confirm = [field, confirm] {
        if (field && confirm)
            (void)confirm(field->textInput()->text().toStdString());
    };
    editView->cancel = std::move(cancel);
    editPopup_->viewDidAppearCallBack = [field] {
        if (field)
            field->focusTextInput();
    };
    editPopup_->show(*host);
    return true;
}

void DeviceManageViewController::closeEditPopup() {
    if (!editPopup_)
        return;
    auto popup = editPopup_;
    popup->input.reset();
    if (const auto& content = popup->containerViewVC()) {
        if (auto* presenting = content->presentingViewController())
            presenting->dismissViewController(content.get());
        content->input.reset();
    }
}

bool DeviceManageViewController::showDeleteAlert(std::function<void(int button)> completion) {
    QWidget* window = QApplication::activeWindow();
    if (!window && view())
        window = view()->window();
    if (!window || !window->isVisible())
        return false;
    (void)showAlert(window, QString::fromStdString(Localizable::DeviceManage::deleteDevice()),
                    QString::fromStdString(Localizable::Alert::DeleteComputer::subtitle()),
                    assetImage("icon_alert_warning"),
                    {QString::fromStdString(Localizable::confirm()), QString::fromStdString(Localizable::Alert::no())},
                    std::move(completion));
    return true;
}
