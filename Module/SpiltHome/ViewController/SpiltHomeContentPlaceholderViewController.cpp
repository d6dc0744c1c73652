#include "Module/SpiltHome/ViewController/SpiltHomeContentPlaceholderViewController.h"

#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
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
