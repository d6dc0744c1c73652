#pragma once

#include "Common/UI/NSLabelClickableLinks.h"
#include "Module/Login/National/View/Login/SignInBackgroundView.h"

#include <functional>
#include <string>

class BrenvikOverseaLoginButton;
class BrenvikOverseaLoginTextFieldView;
class LoginTextFieldViewDelegate;
namespace Ruvane {
class ImageView;
}

// The e-mail sign-in form: logo, e-mail field, the get-code button and the agreement sentence with two links.
// The button checks the address and hands over to the page.
class BrenvikOverseaLoginView : public SignInBackgroundView, public NSLabelClickableLinksDelegate {
public:
    explicit BrenvikOverseaLoginView(QWidget* parent = nullptr);
    ~BrenvikOverseaLoginView() override;

    LoginTextFieldViewDelegate* loginTextFieldViewDelegate = nullptr;
    std::function<void(const QUrl&)> openLink;

    [[nodiscard]] BrenvikOverseaLoginTextFieldView* emailInputView() const { return emailInputView_; }
    [[nodiscard]] BrenvikOverseaLoginButton* confirmButton() const { return confirmButton_; }
    [[nodiscard]] NSLabelClickableLinks* protocolLabel() const { return protocolLabel_; }

    void fillEmail(const std::string& email, bool force);
    void clickConfirmButton();
    void updateConfirmButton();

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;

protected:
    void layoutSubviews() override;

private:
    Ruvane::ImageView* logoImage_ = nullptr;
    BrenvikOverseaLoginTextFieldView* emailInputView_ = nullptr;
    BrenvikOverseaLoginButton* confirmButton_ = nullptr;
    NSLabelClickableLinks* protocolLabel_ = nullptr;
};
