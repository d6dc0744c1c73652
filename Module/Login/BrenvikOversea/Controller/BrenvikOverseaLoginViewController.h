#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Login/National/View/Login/LoginTextFieldViewDelegate.h"

#include <functional>
#include <memory>

class BrenvikOverseaEmailHistoryView;
class BrenvikOverseaLoginView;

// The first page of the e-mail sign-in: the e-mail form with the remembered addresses dropping down over it. Once
// the form accepts the address it opens the e-mail code page.
class BrenvikOverseaLoginViewController : public BaseViewController, public LoginTextFieldViewDelegate {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kHistoryFade = 0.2;

    BrenvikOverseaLoginViewController();
    ~BrenvikOverseaLoginViewController() override;

    BrenvikOverseaLoginView* loginView();
    BrenvikOverseaEmailHistoryView* historyView();
    [[nodiscard]] bool isHistoryOpen() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "login"; }

    void didClickRegionButton(Ruvane::MacButton& button) override;
    void didClickHistoryButton(Ruvane::MacButton& button) override;
    void didClickNextButton(Ruvane::MacButton& button) override;
    MyToast& loginTextFieldViewToast() override;

    // The code page pushed by Next; the real one by default.
    std::function<std::shared_ptr<Ruvane::ViewController>()> makeCodePage;

    void hideHistoryView();
    // A click on the page itself, not on one of its controls.
    void mouseDown();

private:
    BrenvikOverseaLoginView* loginView_ = nullptr;
    BrenvikOverseaEmailHistoryView* historyView_ = nullptr;
};
