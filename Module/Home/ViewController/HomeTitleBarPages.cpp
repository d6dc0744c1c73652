#include "Module/Home/ViewController/HomeTitleBarPages.h"

#include "Module/Assistance/ViewController/AssistanceViewController.h"
#include "Module/DeviceManage/ViewController/DeviceManageViewController.h"
#include "Module/Feedback/FeedbackViewController.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"
#include "Module/Setting/Controller/SettingViewController.h"

#include <QPointer>

namespace {

// The window controller deletes itself when its window closes; the tab page's handle outlives it safely.
class ProgramMessageCenterWindow final : public HomeMessageCenterWindow {
public:
    explicit ProgramMessageCenterWindow(MessageCenterWindowController* controller) : controller_(controller) {}
    void reloadPage() override {
        if (controller_)
            controller_->contentVC()->reloadWebview();
    }
    void makeKeyAndOrderFront() override {
        if (controller_)
            controller_->showWindow();
    }

private:
    QPointer<MessageCenterWindowController> controller_;
};

} // namespace

HomeTitleBarPages HomeTitleBarPages::program() {
    HomeTitleBarPages pages;
    pages.makeSetting = [] { return std::make_shared<SettingViewController>(); };
    pages.makeDeviceManage = [] { return std::make_shared<DeviceManageViewController>(); };
    pages.makeFeedback = [] { return std::make_shared<FeedbackViewController>(); };
    pages.makeAssistance = [] { return std::make_shared<AssistanceViewController>(); };
    pages.makeMessageCenter = [](std::function<void()> closed) -> std::shared_ptr<HomeMessageCenterWindow> {
        auto* controller = new MessageCenterWindowController();
        if (const auto& append = MessageCenterWindowController::programRegistry().append)
            append(controller);
        controller->windowIsClose = std::move(closed);
        controller->restoreWindowPosition();
        return std::make_shared<ProgramMessageCenterWindow>(controller);
    };
    return pages;
}
