#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Login/National/View/Login/LoginTextFieldViewDelegate.h"

#include <functional>
#include <memory>

struct HistoryPhoneNumber;
class LoginView;
class PhoneNumberHistoryView;

// The first page of the phone sign-in: the phone form with the remembered numbers dropping down over it. It opens
// the region picker and, once the form accepts the number, the SMS code page.
class LoginViewController : public BaseViewController, public LoginTextFieldViewDelegate {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kHistoryFade = 0.2;

    LoginViewController();
    ~LoginViewController() override;

    LoginView* loginView();
    PhoneNumberHistoryView* historyView();
    [[nodiscard]] bool isHistoryOpen() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

    void didClickRegionButton(Ruvane::MacButton& button) override;
    void didClickHistoryButton(Ruvane::MacButton& button) override;
    void didClickNextButton(Ruvane::MacButton& button) override;
    MyToast& loginTextFieldViewToast() override;

    // The code page pushed by Next; the real one by default.
    std::function<std::shared_ptr<Ruvane::ViewController>()> makeCodePage;

    void hideHistory();
    // A click on the page itself, not on one of its controls.
    void mouseDown();

private:
    void didPickHistory(const HistoryPhoneNumber& entry);
    void historyBecameEmpty();

    LoginView* loginView_ = nullptr;
    PhoneNumberHistoryView* historyView_ = nullptr;
};
