#include "Module/DeviceGuide/ViewController/DeviceGuideViewController.h"

#include "Module/DeviceGuide/View/DeviceGuideView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"
#include "Platform/DispatchQueue.h"

void DeviceGuideViewController::loadView() {
    deviceGuideView_ = new DeviceGuideView();
    deviceGuideView_->setFixedSize(kSize);
    setView(deviceGuideView_);
}

void DeviceGuideViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    // Done is still being clicked when the sheet is asked to go: it goes right after.
    deviceGuideView_->dismiss = [weak] {
        DispatchQueue::main().async([weak] {
            if (auto self = weak.lock())
                self->dismiss();
        });
    };
}

std::shared_ptr<DeviceGuideViewController>
DeviceGuideViewController::present(const std::shared_ptr<SpiltHomeBaseDelegate>& home) {
    if (!home)
        return nullptr;
    auto guide = std::make_shared<DeviceGuideViewController>();
    guide->setSpiltHomeBaseVCDelegate(home);
    home->presentingController().present(guide, std::make_shared<SpiltHomeSheetAnimator>(kSize));
    return guide;
}
