#include "Common/UI/BaseViewController.h"

#include "Common/Tools/LoadingView.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/PageViewReporting.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacNavigationController.h"

BaseViewController::BaseViewController() = default;

BaseViewController::~BaseViewController() = default;

MyToast& BaseViewController::myToast() {
    if (!myToast_)
        myToast_ = std::make_unique<MyToast>();
    return *myToast_;
}

void BaseViewController::setMyToast(std::unique_ptr<MyToast> toast) {
    myToast_ = std::move(toast);
}

void BaseViewController::loadView() {
    auto* root = new BaseView;
    root->setLayerBackgroundColor(Colors::B500.color());
    setView(root);
}

void BaseViewController::viewDidAppear() {
    Ruvane::ViewController::viewDidAppear();
    PageViewReporting::Params params;
    if (const auto title = pageTitle())
        params.emplace_back(PageViewReporting::kTitleKey, *title);
    PageViewReporting::report(PageViewReporting::kEventId, params);
}

void BaseViewController::clickBackButton() {
    if (auto* stack = macNavigationController())
        (void)stack->popViewController(isBackAnimate_);
}

void BaseViewController::showLoading() {
    myToast().showLoading(view());
}

void BaseViewController::showLoading(const QString& text, double width) {
    myToast().showLoading(view(), text, width);
}

void BaseViewController::hideLoading() {
    myToast().hideLoading();
}

void BaseViewController::updateLoadingText(const QString& text) {
    myToast().loadingView()->label()->setStringValue(text);
}
