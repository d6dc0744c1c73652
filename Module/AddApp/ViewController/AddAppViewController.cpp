#include "Module/AddApp/ViewController/AddAppViewController.h"

#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AddAppViewController::AddAppViewController(std::shared_ptr<DeviceModel> deviceModel)
    : deviceModel_(std::move(deviceModel)) {}

void AddAppViewController::loadView() {
    auto* root = new BaseView();
    root->setFixedSize(kSize);
    root->setLayerBackgroundColor(Qt::white);
    auto* layout = new QVBoxLayout(root);
    auto* title = new QLabel(root);
    title->setTextFormat(Qt::PlainText);
    title->setFont(appFont(16, QFont::DemiBold));
    title->setText(QString::fromStdString(Localizable::Device::App::Management::Append::guidetitle()));
    layout->addWidget(title);
    auto* device = new QLabel(deviceModel_ ? QString::fromStdString(deviceModel_->alias) : QString(), root);
    device->setTextFormat(Qt::PlainText);
    layout->addWidget(device);
    layout->addStretch();
    finish_ = new QPushButton(QString::fromStdString(Localizable::Device::App::Management::Append::finish()), root);
    finish_->setObjectName("addAppFinish");
    layout->addWidget(finish_, 0, Qt::AlignRight);
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    QObject::connect(finish_, &QPushButton::clicked, root, [weak] {
        if (auto self = std::dynamic_pointer_cast<AddAppViewController>(weak.lock()))
            self->closePage();
    });
    setView(root);
}

void AddAppViewController::closePage() {
    auto keep = shared_from_this();
    if (auto home = delegate())
        home->dismissPresentedPages({SpiltHomeEvent::sheetClosing, static_cast<Ruvane::ViewController*>(this)});
}
