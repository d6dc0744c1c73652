#pragma once

#include "Ruvane/ViewController.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

class MyToast;

// The base of the program's pages: a page background, a toast and loading presenter made on first use, the back
// action of a page in a page stack, and a page-view event on every appearance.
class BaseViewController : public Ruvane::ViewController {
public:
    BaseViewController();
    ~BaseViewController() override;

    MyToast& myToast();
    void setMyToast(std::unique_ptr<MyToast> toast);
    [[nodiscard]] bool isBackAnimate() const { return isBackAnimate_; }
    void setBackAnimate(bool animate) { isBackAnimate_ = animate; }

    virtual void showLoading();
    virtual void showLoading(const QString& text, double width);
    virtual void hideLoading();
    // Changes the text of a shown loading box in place.
    virtual void updateLoadingText(const QString& text);
    // A short page name for page-view analytics; none by default.
    [[nodiscard]] virtual std::optional<std::string> pageTitle() const { return std::nullopt; }

    // Pops this page off its stack; outside a stack it does nothing.
    void clickBackButton();

    void loadView() override;
    void viewDidAppear() override;

private:
    std::unique_ptr<MyToast> myToast_;
    bool isBackAnimate_ = true;
};
