#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/NSLabelClickableLinks.h"

#include <QString>
#include <functional>
#include <string>

class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The about box of the tabbed home window: logo, version, the web site and the two agreements on a card, and a
// close button under it. It lives in a common pop-up, which its close button dismisses.
class AboutView : public BaseView, public NSLabelClickableLinksDelegate {
public:
    static constexpr int kCardWidth = 228;
    static constexpr int kCardHeight = 316;

    explicit AboutView(QWidget* parent = nullptr);

    // "V1.2.0 (120)".
    [[nodiscard]] static QString versionText(const std::string& versionName, const std::string& versionCode);

    // Hands an address to the browser; the program's workspace unless set.
    std::function<void(const std::string& url)> openURL;

    [[nodiscard]] const QString& userAgreementLabelLink() const { return userAgreementLabelLink_; }
    [[nodiscard]] const QString& privacyPolicyLabelLink() const { return privacyPolicyLabelLink_; }
    [[nodiscard]] Ruvane::ImageView& logo() const { return *logo_; }
    [[nodiscard]] MyLabel& versionLabel() const { return *versionLabel_; }
    [[nodiscard]] NSLabelClickableLinks& officialWebsite() const { return *officialWebsite_; }
    [[nodiscard]] NSLabelClickableLinks& userAgreementLabel() const { return *userAgreementLabel_; }
    [[nodiscard]] NSLabelClickableLinks& privacyPolicyLabel() const { return *privacyPolicyLabel_; }
    [[nodiscard]] Ruvane::MacButton& closeButton() const { return *closeButton_; }

    void clickOkButton();
    // Opens the link value of a clicked link; the web site's domain stands for its home page.
    void openLink(const QString& value);
    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

protected:
    void layoutSubviews() override;

private:
    NSLabelClickableLinks* makeLink(QWidget* parent, const QString& text, const QString& value, bool site);
    void setup();

    QString userAgreementLabelLink_;
    QString privacyPolicyLabelLink_;
    QString domain_;
    BaseView* card_ = nullptr;
    Ruvane::ImageView* logo_ = nullptr;
    MyLabel* versionLabel_ = nullptr;
    NSLabelClickableLinks* officialWebsite_ = nullptr;
    BaseView* protocolContainerView_ = nullptr;
    NSLabelClickableLinks* userAgreementLabel_ = nullptr;
    NSLabelClickableLinks* privacyPolicyLabel_ = nullptr;
    Ruvane::MacButton* closeButton_ = nullptr;
};
