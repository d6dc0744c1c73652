#include "Module/ManageApp/ViewController/ManageAppViewController.h"

#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ManageAppViewController::ManageAppViewController(std::shared_ptr<DeviceModel> deviceModel,
                                                 std::vector<std::shared_ptr<ApplicationItemModel>> apps)
    : deviceModel_(std::move(deviceModel)), apps_(std::move(apps)) {}

void ManageAppViewController::loadView() {
    auto* root = new BaseView();
    root->setFixedSize(kSize);
    root->setLayerBackgroundColor(Qt::white);
    auto* layout = new QVBoxLayout(root);
    auto* title = new QLabel(root);
    title->setTextFormat(Qt::PlainText);
    title->setFont(appFont(16, QFont::DemiBold));
    title->setText(QString::fromStdString(Localizable::NowDevice::Quick::manager()));
    layout->addWidget(title);
    auto* device = new QLabel(deviceModel_ ? QString::fromStdString(deviceModel_->alias) : QString(), root);
    device->setTextFormat(Qt::PlainText);
    layout->addWidget(device);
    for (const auto& app : apps_) {
        auto* name = new QLabel(QString::fromStdString(app ? app->name.value_or("") : ""), root);
        name->setTextFormat(Qt::PlainText);
        layout->addWidget(name);
    }
    layout->addStretch();
    finish_ = new QPushButton(QString::fromStdString(Localizable::Device::App::Management::Append::finish()), root);
    finish_->setObjectName("manageAppFinish");
    layout->addWidget(finish_, 0, Qt::AlignRight);
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    QObject::connect(finish_, &QPushButton::clicked, root, [weak] {
        if (auto self = std::dynamic_pointer_cast<ManageAppViewController>(weak.lock()))
            self->closePage();
    });
    setView(root);
}

void ManageAppViewController::closePage() {
    auto keep = shared_from_this();
    if (auto home = delegate())
        home->dismissPresentedPages({SpiltHomeEvent::sheetClosing, static_cast<Ruvane::ViewController*>(this)});
}
