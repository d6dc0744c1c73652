#pragma once

#include "Common/UI/NSLabelClickableLinks.h"
#include "Module/Login/National/View/Login/SignInBackgroundView.h"

#include <functional>
#include <memory>

class CommonPopup;
class LoginButton;
class LoginTextFieldView;
class LoginTextFieldViewDelegate;
class MyLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The phone sign-in form: logo, phone field, next button, the agreement box with its sentence and links, and a note.
// Next checks the number, asks for consent in a pop-up when the box is not ticked, and hands over to the page.
class LoginView : public SignInBackgroundView, public NSLabelClickableLinksDelegate {
public:
    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

    LoginTextFieldViewDelegate* loginTextFieldViewDelegate = nullptr;
    // Opens a document; the browser by default.
    std::function<void(const QUrl&)> openLink;

    [[nodiscard]] LoginTextFieldView* phoneInputView() const { return phoneInputView_; }
    [[nodiscard]] LoginButton* confirmButton() const { return confirmButton_; }
    [[nodiscard]] Ruvane::MacButton* protocolButton() const { return protocolButton_; }
    [[nodiscard]] NSLabelClickableLinks* protocolLabel() const { return protocolLabel_; }
    [[nodiscard]] CommonPopup* popupController() const { return popupController_.get(); }

    void fillPhoneNumber(const std::string& regionCode, const std::string& phoneNumber, bool force);
    void clickConfirmButton();
    void clickProtocolConfirmButton();
    void updateConfirmButton();

    void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                      const std::optional<QUrl>& url) override;
    void didClickOutsideLinks(NSLabelClickableLinks& label) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void layoutSubviews() override;

private:
    void showAgreePopup();
    void closePopup();

    std::unique_ptr<CommonPopup> popupController_;
    Ruvane::ImageView* logoImage_ = nullptr;
    LoginTextFieldView* phoneInputView_ = nullptr;
    LoginButton* confirmButton_ = nullptr;
    Ruvane::MacButton* protocolButton_ = nullptr;
    NSLabelClickableLinks* protocolLabel_ = nullptr;
    MyLabel* bottomLabel_ = nullptr;
};
