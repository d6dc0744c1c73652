#include "Module/Home/View/AboutView.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/ProgramContext.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/BottomCloseButton.h"
#include "Module/Home/ViewModel/HomeWebAddresses.h"
#include "Platform/Workspace.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetricsF>

namespace {

constexpr int kWebsiteBaselineOffset = 4;

// The kit draws underlines in the text's colour; a clear underline is none.
Ruvane::TextAttributes look(const char* color, bool underline) {
    Ruvane::TextAttributes attributes;
    attributes.foregroundColor = ColorAsset::named(color).color();
    attributes.underline = underline;
    return attributes;
}

} // namespace

QString AboutView::versionText(const std::string& versionName, const std::string& versionCode) {
    return QString::fromStdString("V" + versionName + " (" + versionCode + ")");
}

AboutView::AboutView(QWidget* parent) : BaseView(parent) {
    const bool oversea = AppInfo::isOversea();
    userAgreementLabelLink_ = QString::fromStdString(HomeWebAddresses::userAgreement(oversea));
    privacyPolicyLabelLink_ = QString::fromStdString(HomeWebAddresses::privacyPolicy(oversea));
    domain_ = oversea ? QString() : QString::fromStdString(HomeWebAddresses::webSiteDomain());
    openURL = [](const std::string& url) {
        auto program = ProgramContext::current();
        if (auto workspace = program ? program->workspace() : nullptr)
            workspace->openURL(url);
    };
    setup();
}

void AboutView::setup() {
    const bool oversea = AppInfo::isOversea();
    card_ = new BaseView(this);
    card_->setLayerBackgroundColor(Colors::B500.color());
    card_->setCornerRadius(8);
    logo_ = new Ruvane::ImageView(assetImage(oversea ? "icon_about_logo_oversea" : "icon_about_logo"), card_);
    versionLabel_ = new MyLabel(card_);
    versionLabel_->setTextFont(appFont(14));
    versionLabel_->setTextColor(Colors::color_about_title.color());
    versionLabel_->setAlignment(Qt::AlignCenter);
    versionLabel_->setStringValue(versionText(AppInfo::versionName(), AppInfo::versionCode()));
    officialWebsite_ = makeLink(card_, domain_, domain_, true);
    protocolContainerView_ = new BaseView(card_);
    userAgreementLabel_ =
        makeLink(protocolContainerView_, QString::fromStdString(Localizable::LoginView::userProtocol()),
                 userAgreementLabelLink_, false);
    privacyPolicyLabel_ =
        makeLink(protocolContainerView_, QString::fromStdString(Localizable::LoginView::privacyPolicy()),
                 privacyPolicyLabelLink_, false);
    closeButton_ = makeBottomCloseButton(this);
    closeButton_->addTarget(this, [this](Ruvane::MacButton&) { clickOkButton(); });
    resize(kCardWidth, kCardHeight + 12 + 28);
}

NSLabelClickableLinks* AboutView::makeLink(QWidget* parent, const QString& text, const QString& value, bool site) {
    const bool oversea = AppInfo::isOversea();
    auto* label = new NSLabelClickableLinks(parent);
    label->setClickableDelegate(this);
    label->normalLinkAttributed = look("Brand_Brand1", site);
    label->hoverLinkAttributed = look("Brand_Brand1_80", true);
    label->clickLinkAttributed = look("Brand_Brand2", true);
    Ruvane::TextAttributes attributes = look("Brand_Brand1", site);
    attributes.font = appFont(!site && oversea ? 14 : 12);
    if (!text.isEmpty())
        attributes.link = Ruvane::Link{text, value};
    label->setAttributedStringValue(Ruvane::AttributedString(text, attributes));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void AboutView::layoutSubviews() {
    const bool oversea = AppInfo::isOversea();
    card_->setGeometry((width() - kCardWidth) / 2, 0, kCardWidth, kCardHeight);
    const auto centred = [](QWidget* view, int parentWidth, int top) {
        const QSize size = view->sizeHint();
        const int w = std::min(size.width(), parentWidth);
        view->setGeometry((parentWidth - w) / 2, top, w, size.height());
        return top + size.height();
    };
    int y = centred(logo_, kCardWidth, oversea ? 30 : 24);
    y = centred(versionLabel_, kCardWidth, y + (oversea ? 10 : 12));
    // The web-site line's text rides 4 above its baseline: its line is 4 taller, the text at its top.
    y = domain_.isEmpty() ? y : centred(officialWebsite_, kCardWidth, y) + kWebsiteBaselineOffset;
    const int containerTop = y + 20;
    const int uaBottom = centred(userAgreementLabel_, 172, 0);
    const int privacyBottom = centred(privacyPolicyLabel_, 172, uaBottom + 8);
    protocolContainerView_->setGeometry((kCardWidth - 172) / 2, containerTop, 172, privacyBottom);
    closeButton_->setGeometry((width() - 28) / 2, kCardHeight + 12, 28, 28);
}

void AboutView::clickOkButton() {
    CommonPopup::closeEnclosing(this);
}

void AboutView::openLink(const QString& value) {
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || value.isEmpty() || !openURL)
        return;
    if (!domain_.isEmpty() && url.toString() == domain_) {
        const QUrl home(QString::fromStdString(HomeWebAddresses::webSiteHome()), QUrl::StrictMode);
        openURL((home.isValid() && !home.isEmpty() ? home : url).toString().toStdString());
        return;
    }
    openURL(url.toString().toStdString());
}

void AboutView::didClickLink(NSLabelClickableLinks& label, const QString&, TextRange, const std::optional<QUrl>&) {
    // Each label carries one link; the label tells which value was clicked.
    if (&label == officialWebsite_)
        openLink(domain_);
    else if (&label == userAgreementLabel_)
        openLink(userAgreementLabelLink_);
    else if (&label == privacyPolicyLabel_)
        openLink(privacyPolicyLabelLink_);
}
