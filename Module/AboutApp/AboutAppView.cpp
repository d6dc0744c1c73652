#include "Module/AboutApp/AboutAppView.h"

#include "BuildSettings.h"
#include "Common/Common/AppInfo.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Platform/Bundle.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

namespace {

AboutAppView::URLOpener& urlOpener() {
    static AboutAppView::URLOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

Ruvane::TextAttributes linkLook(const char* color, bool underline) {
    Ruvane::TextAttributes look;
    look.foregroundColor = ColorAsset::named(color).color();
    look.underline = underline;
    return look;
}

} // namespace

void AboutAppView::setURLOpener(URLOpener opener) {
    urlOpener() = std::move(opener);
}

AboutAppView::AboutAppView(QWidget* parent) : BaseView(parent) {
    setupViews();
}

namespace {
// The program's one web-site setting, which the development override points at the local service.
QUrl webSite() {
    return QUrl(QString::fromStdString(Environment::webSiteURL()));
}
QString webSiteDomain() {
    return webSite().authority();
}
} // namespace

QString AboutAppView::userAgreementLabelLink() {
    // The overseas edition keeps its documents on a host of its own.
    if (AppInfo::isOversea())
        return QString::fromUtf8(BuildSettings::kOverseaTermsURL);
    return webSite().toString() + "/license/user-agreement.html";
}

QString AboutAppView::privacyPolicyLabelLink() {
    if (AppInfo::isOversea())
        return QString::fromUtf8(BuildSettings::kOverseaPrivacyURL);
    return webSite().toString() + "/license/privacy-policy.html";
}

int AboutAppView::linkFontSize() {
    return AppInfo::isOversea() ? 14 : 13;
}

int AboutAppView::versionGap() {
    return AppInfo::isOversea() ? 10 : 32;
}

void AboutAppView::setupViews() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 17, 0, 38);
    column->setSpacing(0);

    const bool oversea = AppInfo::isOversea();
    logoImageView_ = new QLabel(this);
    logoImageView_->setPixmap(assetImage(oversea ? "icon_about_logo_oversea" : "icon_login_logo"));
    column->addWidget(logoImageView_, 0, Qt::AlignHCenter);
    column->addSpacing(versionGap());

    versionLabel_ = new MyLabel(this);
    versionLabel_->setTextFont(appFont(13, QFont::Medium));
    versionLabel_->setTextColor(Colors::Black_60.color());
    versionLabel_->setAlignment(Qt::AlignHCenter);
    versionLabel_->setStringValue("V" + QString::fromStdString(AppInfo::versionName()));
    column->addWidget(versionLabel_, 0, Qt::AlignHCenter);
    column->addSpacing(6);

    const QString domain = webSiteDomain();
    officialWebsite_ = makeLinkLabel(domain, domain, appFont(14, QFont::Normal));
    officialWebsite_->setFixedHeight(20);
    // The overseas edition names no web site; the line keeps its place.
    if (oversea)
        officialWebsite_->setAttributedStringValue(Ruvane::AttributedString());
    column->addWidget(officialWebsite_, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    userAgreementLabel_ = makeLinkLabel(QString::fromStdString(Localizable::LoginView::userProtocol()),
                                        userAgreementLabelLink(), appFont(linkFontSize(), QFont::Medium));
    privacyPolicyLabel_ = makeLinkLabel(QString::fromStdString(Localizable::LoginView::privacyPolicy()),
                                        privacyPolicyLabelLink(), appFont(linkFontSize(), QFont::Medium));
    thirdCopyrightLabel_ = makeLinkLabel(QString::fromStdString(Localizable::About::App::thirdPartyCopyright()),
                                         kThirdPartyLink, appFont(linkFontSize(), QFont::Medium));
    for (auto* label : {userAgreementLabel_, privacyPolicyLabel_, thirdCopyrightLabel_}) {
        label->setFixedHeight(20);
        column->addWidget(label, 0, Qt::AlignHCenter);
        if (label != thirdCopyrightLabel_)
            column->addSpacing(12);
    }
    column->addStretch();
}

NSLabelClickableLinks* AboutAppView::makeLinkLabel(const QString& text, const QString& link, const QFont& font) {
    auto* label = new NSLabelClickableLinks(this);
    label->normalLinkAttributed = linkLook("Brand_Brand1", false);
    label->hoverLinkAttributed = linkLook("Brand_Brand1_80", true);
    label->clickLinkAttributed = linkLook("Brand_Brand2", true);
    Ruvane::TextAttributes attributes = linkLook("Brand_Brand1", false);
    attributes.font = font;
    attributes.link = Ruvane::Link{text, link};
    label->setAttributedStringValue(Ruvane::AttributedString(text, attributes));
    label->setClickableDelegate(this);
    const QFontMetricsF metrics(font);
    label->setFixedWidth(int(metrics.horizontalAdvance(text)) + 8);
    return label;
}

void AboutAppView::didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange,
                                const std::optional<QUrl>& url) {
    // Each label carries one link; which label was clicked tells what to open.
    if (&label == officialWebsite_)
        linkClicked(webSiteDomain(), url);
    else if (&label == thirdCopyrightLabel_)
        linkClicked(kThirdPartyLink, url);
    else
        linkClicked(name, url);
}

void AboutAppView::linkClicked(const QString& name, const std::optional<QUrl>& url) {
    if (name == webSiteDomain()) {
        urlOpener()(QUrl(webSite().toString() + "/"));
        return;
    }
    if (name == kThirdPartyLink) {
        openThirdPartyLicenses();
        return;
    }
    if (url)
        urlOpener()(*url);
}

void AboutAppView::openThirdPartyLicenses() {
    const auto path = Bundle::main() ? Bundle::main()->pathForResource("licenses", "txt") : std::nullopt;
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return;
    // The installed file is read-only already; the notices are opened, never changed.
    urlOpener()(QUrl::fromLocalFile(QString::fromStdString(path->string())));
}
