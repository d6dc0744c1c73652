#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanFailCell.h"

#include "BuildSettings.h"
#include "Common/Common/ProgramContext.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"
#include "Platform/Workspace.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

namespace {

QColor named(std::string_view name) {
    return AssetCatalog::shared().color(name).value_or(QColor(Qt::black));
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

Ruvane::AttributedString description() {
    const QString full = text(Localizable::NowDevice::WakeOnLan::Desc::fail());
    Ruvane::TextAttributes plain;
    plain.font = appFont(12);
    plain.foregroundColor = named("Black_60");
    Ruvane::AttributedString attributed(full, plain);
    const std::pair<QString, std::string> links[] = {
        {text(Localizable::NowDevice::WakeOnLan::tutorial()), NowDeviceWakeOnLanFailCell::tutorialAddress()},
        {text(Localizable::NowDevice::WakeOnLan::Contact::Customer::service()),
         NowDeviceWakeOnLanFailCell::customerServiceAddress()},
    };
    for (const auto& [name, address] : links) {
        // Only the first occurrence is a link; a text without it simply has no link.
        const qsizetype at = full.indexOf(name);
        if (name.isEmpty() || at < 0)
            continue;
        Ruvane::TextAttributes link;
        link.font = appFont(12);
        link.foregroundColor = named("Brand_Brand1");
        link.link = Ruvane::Link{name, text(address)};
        attributed.addAttributes(link, int(at), int(name.size()));
    }
    return attributed;
}

Ruvane::TextAttributes linkLook(std::string_view color, bool underline) {
    Ruvane::TextAttributes look;
    look.foregroundColor = named(color);
    look.underline = underline;
    return look;
}

} // namespace

std::string NowDeviceWakeOnLanFailCell::tutorialAddress() {
    return BuildSettings::kWakeOnLanHelpURL;
}

std::string NowDeviceWakeOnLanFailCell::customerServiceAddress() {
    return BuildSettings::kCustomerServiceURL;
}

NowDeviceWakeOnLanFailCell::NowDeviceWakeOnLanFailCell(QWidget* parent) : NowDeviceTableCell(parent) {
    isHoverEnable = false;
}

void NowDeviceWakeOnLanFailCell::setupViews() {
    containerView_ = new Ruvane::View(this);
    containerView_->setCornerRadius(5);
    containerView_->setBorder(named("Black_6"), 1);
    containerView_->setLayerBackgroundColor(named("Black_2"));

    imageView_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_device_lise_tips_14")), containerView_);

    closeButton_ = new Ruvane::MacButton(containerView_);
    closeButton_->setImage(assetImage(QStringLiteral("icon_device_list_close_22")), Ruvane::MacButton::State::normal,
                           Ruvane::ImagePosition::imageOnly);
    closeButton_->addTarget(this, &NowDeviceWakeOnLanFailCell::closeSelf);

    titleLabel_ = new CustomLabel(containerView_);
    titleLabel_->setStringValue(text(Localizable::NowDevice::WakeOnLan::disable()));
    titleLabel_->setTextFont(appFont(14, QFont::DemiBold));
    titleLabel_->setTextColor(named("Black_90"));

    describeLabel_ = new NSLabelClickableLinks(containerView_);
    describeLabel_->setMaximumNumberOfLines(3);
    describeLabel_->setLineBreakMode(Ruvane::LineBreakMode::wordWrapping);
    describeLabel_->normalLinkAttributed = linkLook("Brand_Brand1", false);
    describeLabel_->hoverLinkAttributed = linkLook("Brand_Brand1_80", true);
    describeLabel_->clickLinkAttributed = linkLook("Brand_Brand2", true);
    describeLabel_->setAttributedStringValue(description());
    describeLabel_->setClickableDelegate(this);
    resize(width(), int(kHeight));
}

void NowDeviceWakeOnLanFailCell::resizeEvent(QResizeEvent* event) {
    NowDeviceTableCell::resizeEvent(event);
    // Resized by its parent before its views exist.
    if (containerView_)
        layoutContainer();
}

void NowDeviceWakeOnLanFailCell::layoutContainer() {
    const int containerWidth = std::max(0, width() - 80);
    containerView_->setGeometry(40, 0, containerWidth, height());
    const QSize image = imageView_->sizeHint();
    imageView_->setGeometry(16, 15, image.width(), image.height());
    closeButton_->setGeometry(containerWidth - 12 - 28, 12, 28, 22);
    const int titleHeight = titleLabel_->sizeHint().height();
    titleLabel_->setGeometry(38, 15 + image.height() / 2 - titleHeight / 2, std::max(0, containerWidth - 38 - 50),
                             titleHeight);
    describeLabel_->setGeometry(38, 36, std::max(0, containerWidth - 76), std::max(0, height() - 36 - 12));
}

void NowDeviceWakeOnLanFailCell::closeSelf() {
    if (auto page = delegate.lock())
        page->closeWakeOnLanFail();
}

void NowDeviceWakeOnLanFailCell::didClickLink(NSLabelClickableLinks&, const QString&, TextRange,
                                              const std::optional<QUrl>& url) {
    if (!url)
        return;
    auto program = ProgramContext::current();
    if (auto workspace = program ? program->workspace() : nullptr)
        workspace->openURL(url->toString().toStdString());
}
