#include "Module/SpiltHome/ViewController/SpiltHomeContentPlaceholderViewController.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QVBoxLayout>

void SpiltHomeContentPlaceholderViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(Qt::white);
    auto* layout = new QVBoxLayout(root);
    title_ = new QLabel(root);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(appFont(20, QFont::DemiBold));
    title_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_);
    setView(root);
    reloadData();
}

void SpiltHomeContentPlaceholderViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    // The first page shows before the device list has arrived; it follows the current device from then on.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    deviceToken_ = NotificationCenter::defaultCenter().observe(
        NotificationName::homeUpdateCurrentDeviceNotification, nullptr, &DispatchQueue::main(),
        [weak](const Notification&) {
            if (auto self = std::dynamic_pointer_cast<SpiltHomeContentPlaceholderViewController>(weak.lock()))
                self->reloadData();
        });
}

QString SpiltHomeContentPlaceholderViewController::title() const {
    switch (type_) {
    case SpiltHomePageType::deviceList:
        return QString::fromStdString(Localizable::Home::RemoteList::allDevice());
    case SpiltHomePageType::deviceAssist:
        return QString::fromStdString(Localizable::Assistance::title());
    default:
        if (const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice())
            return QString::fromStdString(device->alias);
        return QString::fromStdString(Localizable::Home::Device::title());
    }
}

void SpiltHomeContentPlaceholderViewController::reloadData() {
    if (title_)
        title_->setText(title());
}
