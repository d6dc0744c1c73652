#pragma once

#include <functional>
#include <memory>

namespace Ruvane {
class ViewController;
}

// The message-centre window as the tab page drives it.
class HomeMessageCenterWindow {
public:
    virtual ~HomeMessageCenterWindow() = default;
    virtual void reloadPage() = 0;
    virtual void makeKeyAndOrderFront() = 0;
};

// What the title bar's actions open: the pop-up pages and the message-centre window. The program's by default;
// tests put in light pages.
struct HomeTitleBarPages {
    using PageFactory = std::function<std::shared_ptr<Ruvane::ViewController>()>;
    PageFactory makeSetting;
    PageFactory makeDeviceManage;
    PageFactory makeFeedback;
    PageFactory makeAssistance;
    // A new message-centre window, already listed with the program's and put back where it last stood; `closed`
    // runs when it closes.
    std::function<std::shared_ptr<HomeMessageCenterWindow>(std::function<void()> closed)> makeMessageCenter;

    [[nodiscard]] static HomeTitleBarPages program();
};
