#include "Module/DeviceInfo/ViewController/DeviceInfoViewController.h"

#include "Common/UI/Alerts.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CommonMainButton.h"
#include "Module/DeviceInfo/DeviceInfoRowLayout.h"
#include "Module/DeviceInfo/View/DeviceInfoCell.h"
#include "Module/DeviceInfo/ViewController/RenameDeviceViewController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QApplication>
#include <QScrollArea>

namespace {

CommonMainButton* button(QWidget* parent, CommonMainButtonType type, const std::string& title, const char* name) {
    auto* made = CommonMainButton::make(parent, type, QString::fromStdString(title));
    made->setObjectName(name);
    return made;
}

constexpr int kTableInset = 20;

} // namespace

DeviceInfoViewController::DeviceInfoViewController(std::shared_ptr<DeviceModel> device, bool canDelete,
                                                   DeviceInfoViewModel::Services services)
    : viewModel_(DeviceInfoViewModel::make(std::move(device), canDelete, std::move(services))) {}

std::shared_ptr<DeviceInfoViewController>
DeviceInfoViewController::present(const std::shared_ptr<SpiltHomeBaseDelegate>& home,
                                  std::shared_ptr<DeviceModel> device, bool canDelete) {
    if (!home || !device)
        return nullptr;
    auto page = std::make_shared<DeviceInfoViewController>(std::move(device), canDelete);
    page->setSpiltHomeBaseVCDelegate(home);
    home->presentingController().present(page, std::make_shared<SpiltHomeSheetAnimator>(kSize));
    return page;
}

void DeviceInfoViewController::loadView() {
    auto* root = new BaseView();
    root->setFixedSize(kSize);
    root->setLayerBackgroundColor(Colors::B500.color());
    scrollContainerView_ = new QScrollArea(root);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    scrollContainerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollContainerView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollContainerView_->setGeometry(kTableInset, 20, kSize.width() - 2 * kTableInset, kSize.height() - 20 - 80);
    QPalette palette = scrollContainerView_->palette();
    palette.setColor(QPalette::Window, Colors::Black_2.color());
    scrollContainerView_->setPalette(palette);
    scrollContainerView_->setAutoFillBackground(true);
    auto* table = new BaseView();
    table->setObjectName("deviceInfoTable");
    table->setBorder(Colors::Black_6.color(), 1);
    table->setCornerRadius(6);
    tableView_ = table;
    scrollContainerView_->setWidget(table);
    auto* bottomLine = new BaseView(root);
    bottomLine->setLayerBackgroundColor(Colors::Black_6.color());
    bottomLine->setGeometry(0, kSize.height() - 60 - 1, kSize.width(), 1);
    editNameButton_ =
        button(root, CommonMainButtonType::secondary, Localizable::NowDevice::More::rename(), "deviceInfoRename");
    editNameButton_->setGeometry(20, kSize.height() - 20 - 22, 98, 22);
    deleteButton_ =
        button(root, CommonMainButtonType::secondary, Localizable::Device::List::remove(), "deviceInfoRemove");
    deleteButton_->setGeometry(126, kSize.height() - 20 - 22, 98, 22);
    finishButton_ = button(root, CommonMainButtonType::main, Localizable::Device::App::Management::Append::finish(),
                           "deviceInfoDone");
    finishButton_->setGeometry(kSize.width() - 20 - 72, kSize.height() - 20 - 22, 72, 22);
    editNameButton_->setEnabled(false);
    deleteButton_->setEnabled(false);
    setView(root);
}

void DeviceInfoViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<DeviceInfoViewController>(weak.lock()); };
    viewModel_->deviceInfoDetailFinishHandler = [page] {
        if (auto self = page()) {
            self->reloadTable();
            self->editNameButton_->setEnabled(true);
            self->deleteButton_->setEnabled(self->viewModel_->canDelete);
        }
    };
    viewModel_->deleteDeviceFinishHandler = [page] {
        if (auto self = page())
            self->closePage();
    };
    viewModel_->dataErrorHandler = [](const Error&) {};
    // The buttons' actions may close this sheet: they run once the click has been handled.
    const auto later = [page](void (DeviceInfoViewController::*action)()) {
        return [page, action] {
            DispatchQueue::main().async([page, action] {
                if (auto self = page())
                    (self.get()->*action)();
            });
        };
    };
    QObject::connect(editNameButton_, &QPushButton::clicked, view(),
                     later(&DeviceInfoViewController::clickEditNmaeButton));
    QObject::connect(deleteButton_, &QPushButton::clicked, view(), later(&DeviceInfoViewController::clickDeleteButton));
    QObject::connect(finishButton_, &QPushButton::clicked, view(), later(&DeviceInfoViewController::clickFinishButton));
    if (viewModel_->deviceModel)
        viewModel_->getDeviceDetail(*viewModel_->deviceModel);
    if (viewModel_->deviceModel && viewModel_->deviceModel->isCurrent)
        deleteButton_->hide();
}

void DeviceInfoViewController::reloadTable() {
    for (auto* old : tableView_->findChildren<DeviceInfoCell*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const auto& rows = viewModel_->cellModels;
    const int width = scrollContainerView_->width();
    int y = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int height = int(DeviceInfoRowLayout::rowHeight(rows, i, width, &DeviceInfoCell::measureText));
        auto* cell = new DeviceInfoCell(tableView_);
        cell->update(rows[i], DeviceInfoRowLayout::rowType(i, rows.size()));
        cell->setGeometry(0, y, width, height);
        cell->setVisible(height > 0);
        y += height;
    }
    tableView_->resize(width, y);
}

void DeviceInfoViewController::closePage() {
    if (auto home = delegate())
        for (const auto& presented : home->presentingController().presentedViewControllers())
            if (presented.get() == this) {
                home->presentingController().dismissViewController(this);
                return;
            }
}

void DeviceInfoViewController::clickFinishButton() {
    closePage();
}

void DeviceInfoViewController::clickEditNmaeButton() {
    // Keep this page alive until the rename sheet is up: closing drops the home's hold on it.
    auto keep = shared_from_this();
    auto home = delegate();
    closePage();
    auto rename = std::make_shared<RenameDeviceViewController>();
    rename->fromPage = SpiltHomePageType::deviceList;
    rename->setDeviceModel(viewModel_->deviceModel);
    if (!home)
        return;
    rename->setSpiltHomeBaseVCDelegate(home);
    home->presentingController().present(rename,
                                         std::make_shared<SpiltHomeSheetAnimator>(RenameDeviceViewController::kSize));
}

void DeviceInfoViewController::clickDeleteButton() {
    if (QWidget* window = QApplication::activeWindow()) {
        std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
        auto device = viewModel_->deviceModel;
        showAlert(window, QString::fromStdString(Localizable::DeviceManage::deleteDevice()),
                  QString::fromStdString(Localizable::Alert::DeleteComputer::subtitle()),
                  assetImage("icon_alert_warning"),
                  {QString::fromStdString(Localizable::confirm()), QString::fromStdString(Localizable::Alert::no())},
                  [weak, device](int index) {
                      auto self = std::dynamic_pointer_cast<DeviceInfoViewController>(weak.lock());
                      if (index == 0 && self && device)
                          self->viewModel_->requestDeleteDeviceName(device->deviceID);
                  });
    }
    // Reported whatever the answer, and also when no alert could be shown.
    viewModel_->reportDeleteClick();
}
