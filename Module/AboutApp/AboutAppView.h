#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <QString>
#include <functional>

class MyLabel;
class QLabel;

// The about window's content: logo, version, web site and the three document links.
class AboutAppView final : public BaseView, public NSLabelClickableLinksDelegate {
public:
    // How the view hands a URL to the desktop; the desktop's default handler unless a test replaces it.
    using URLOpener = std::function<void(const QUrl&)>;
    static void setURLOpener(URLOpener opener);

    static constexpr const char* kThirdPartyLink = "localThirdPartyCopyright";

    explicit AboutAppView(QWidget* parent = nullptr);

    [[nodiscard]] MyLabel* versionLabel() const { return versionLabel_; }
    [[nodiscard]] NSLabelClickableLinks* officialWebsite() const { return officialWebsite_; }
    [[nodiscard]] NSLabelClickableLinks* userAgreementLabel() const { return userAgreementLabel_; }
    [[nodiscard]] NSLabelClickableLinks* privacyPolicyLabel() const { return privacyPolicyLabel_; }
    [[nodiscard]] NSLabelClickableLinks* thirdCopyrightLabel() const { return thirdCopyrightLabel_; }

    [[nodiscard]] QLabel* logoImageView() const { return logoImageView_; }

    // Per product line: the agreement and policy pages, the links' font size and the gap above the version.
    [[nodiscard]] static QString userAgreementLabelLink();
    [[nodiscard]] static QString privacyPolicyLabelLink();
    [[nodiscard]] static int linkFontSize();
    [[nodiscard]] static int versionGap();

    // The reaction to a clicked link, told by the link's name: the kit passes URLs only for web addresses.
    void linkClicked(const QString& name, const std::optional<QUrl>& url);
    void openThirdPartyLicenses();

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

private:
    void setupViews();
    NSLabelClickableLinks* makeLinkLabel(const QString& text, const QString& link, const QFont& font);

    QLabel* logoImageView_ = nullptr;
    MyLabel* versionLabel_ = nullptr;
    NSLabelClickableLinks* officialWebsite_ = nullptr;
    NSLabelClickableLinks* userAgreementLabel_ = nullptr;
    NSLabelClickableLinks* privacyPolicyLabel_ = nullptr;
    NSLabelClickableLinks* thirdCopyrightLabel_ = nullptr;
};
