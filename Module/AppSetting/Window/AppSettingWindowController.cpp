/*
 * Builds the Settings window together with its page: the page's widget becomes a child of the
 * window, and the window then takes over the page's size.
 */
#include "Module/AppSetting/Window/AppSettingWindowController.h"

#include "Common/Log/Log.h"
#include "Module/AppSetting/ViewController/AppSettingViewController.h"
#include "Module/AppSetting/Window/AppSettingWindow.h"

AppSettingWindowController::AppSettingWindowController()
    : AutoManagedWindowController(new AppSettingWindow(), &typeid(AppSettingWindowController)),
      contentVC_(std::make_shared<AppSettingViewController>()) {
    QWidget* page = contentVC_->view();
    page->setParent(window());
    page->move(0, 0);
    // The window is as large as its page, which knows what its rows need.
    window()->setContentSize(Ruvane::Size(page->width(), page->height()));
    // Qt hides a widget whose parent changes, so the page has to be shown explicitly.
    page->show();
}

AppSettingWindowController::~AppSettingWindowController() {
    Log::debug("AppSettingWindowController deinit");
}
