/*
 * Shows a heading and, on the current-device page, a connect button. loadView() builds the widgets
 * and fills them once; viewDidLoad() then subscribes to changes of the current device, and each
 * one runs reloadData() on the main queue. The button is enabled only while a device is selected
 * and a closure is installed in openControlWindow().
 */
#include "Module/SpiltHome/ViewController/SpiltHomeContentPlaceholderViewController.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void SpiltHomeContentPlaceholderViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(Qt::white);
    auto* layout = new QVBoxLayout(root);
    title_ = new QLabel(root);
    // The heading can be a device's alias. Without this, Qt would guess the format and could
    // render markup in the name.
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(appFont(20, QFont::DemiBold));
    title_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_);
    // For the other kinds connect_ stays null, which reloadData() checks.
    if (type_ == SpiltHomePageType::nowDevice) {
        connect_ = new QPushButton(QString::fromStdString(Localizable::HomeView::ComputerCard::connect()), root);
        connect_->setObjectName(QStringLiteral("connectDevice"));
        // The device is read at the click, not when the button is made. Both conditions are tested
        // again, as they may have changed since the button was last enabled.
        QObject::connect(connect_, &QPushButton::clicked, root, [] {
            const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice();
            if (device && openControlWindow())
                openControlWindow()(device);
        });
        layout->addWidget(connect_, 0, Qt::AlignHCenter);
        layout->addStretch();
    }
    setView(root);
    // Fills the heading and the button now, without waiting for the first notification.
    reloadData();
}

void SpiltHomeContentPlaceholderViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    // The first page shows before the device list has arrived; it follows the current device from then on.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    // The weak pointer keeps the subscription from holding the page alive; a notification after
    // its end does nothing.
    deviceToken_ = NotificationCenter::defaultCenter().observe(
        NotificationName::homeUpdateCurrentDeviceNotification, nullptr, &DispatchQueue::main(),
        [weak](const Notification&) {
            if (auto self = std::dynamic_pointer_cast<SpiltHomeContentPlaceholderViewController>(weak.lock()))
                self->reloadData();
        });
}

// Other kinds show the selected device's alias, or the general device title when none is selected.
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

// The home can call this before loadView() has made the widgets, so both pointers are tested.
void SpiltHomeContentPlaceholderViewController::reloadData() {
    if (title_)
        title_->setText(title());
    if (connect_)
        connect_->setEnabled(SpiltHomeDeviceData::shared().currentSelectDevice() && openControlWindow());
}

// One closure is shared by all these pages. Installing it does not refresh a button already shown;
// the next reloadData() does.
std::function<void(const std::shared_ptr<DeviceModel>&)>&
SpiltHomeContentPlaceholderViewController::openControlWindow() {
    static std::function<void(const std::shared_ptr<DeviceModel>&)> open;
    return open;
}
