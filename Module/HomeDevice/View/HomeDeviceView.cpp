/*
 * Places the page's parts at fixed margins and hands them each new view model. A part gets the
 * model before its update calls run, because those read it. The background picture arrives later
 * through a callback, which first checks that the view still exists and still waits for that
 * address.
 */
#include "Module/HomeDevice/View/HomeDeviceView.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"
#include "Module/HomeDevice/View/HomeDeviceBackGroundView.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceWallpaperView.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"

#include <QPointer>

HomeDeviceView::HomeDeviceView(QWidget* parent) : BaseView(parent) {
    // Qt stacks later children on top, so the order matters: the information panel's rectangle
    // reaches down over the card, which has to come after it to receive the mouse.
    backGround_ = new HomeDeviceBackGroundView(this);
    deviceInfo_ = new HomeDeviceInfoView(this);
    wallpaper_ = new HomeDeviceWallpaperView(this);
    application_ = new HomeDeviceApplicationView(this);
}

void HomeDeviceView::layoutSubviews() {
    const QRect bounds = rect();
    backGround_->setGeometry(bounds);
    const int top = int(UIAdaptorQt::titleBarHeight());
    // In a 1200 by 800 page the panel is 1120 wide and ends at y 740, the same bottom edge as the
    // card, whose top is 800 - 60 - 324 = 416.
    deviceInfo_->setGeometry(kMargin, top, bounds.width() - 2 * kMargin, bounds.height() - top - kBottom);
    wallpaper_->setGeometry(kMargin, bounds.height() - kBottom - 324, 572, 324);
    application_->setGeometry(bounds.width() - kMargin - HomeDeviceApplicationView::kWidth,
                              bounds.height() - kBottom - HomeDeviceApplicationView::kHeight,
                              HomeDeviceApplicationView::kWidth, HomeDeviceApplicationView::kHeight);
}

// The model is not stored here, and the panel and the card lock it for use, so the caller has to
// keep it alive.
void HomeDeviceView::update(const std::shared_ptr<HomeDeviceInfoViewModel>& viewModel) {
    backGround_->viewModel = viewModel;
    backGround_->updateOfflineState();
    const auto address = viewModel && viewModel->deviceInfo ? viewModel->deviceInfo->wallpaperURL() : std::nullopt;
    backgroundRequest_ = address.value_or("");
    if (address) {
        QPointer<HomeDeviceView> weak(this);
        RemoteImageLoader::shared().load(*address, [weak, url = *address](std::optional<QImage> image) {
            if (weak && weak->backgroundRequest_ == url)
                weak->backGround_->applyBlurredWallpaper(image);
        });
    } else {
        backGround_->clearWallpaper();
    }

    wallpaper_->viewModel = viewModel;
    wallpaper_->updateHoverState();
    wallpaper_->updateConnectState();
    wallpaper_->updateWallpaper();

    deviceInfo_->viewModel = viewModel;
    deviceInfo_->updateDeviceName();
    deviceInfo_->updateDeviceStatus();
    deviceInfo_->updateDeviceCount();
    deviceInfo_->updateFileTransferSwitch();
    deviceInfo_->addFileTransGuideView();
}
