#pragma once

#include "Common/Common/ShellWindow.h"

#include <QPointer>

class BaseWindowController;

// The shell's view of a window controller of the interface kit. An owning wrapper releases the controller when the
// shell lets go of it (the root window when it is replaced, a registered window when it leaves its list).
class QtWindowController : public ShellWindowController {
public:
    QtWindowController(BaseWindowController* controller, bool owns);
    ~QtWindowController() override;

    ShellWindow* window() const override;
    std::string typeName() const override;
    void close() override;
    void showWindow() override;
    [[nodiscard]] const void* controllerIdentity() const override;

    [[nodiscard]] BaseWindowController* controller() const { return controller_; }

private:
    QPointer<BaseWindowController> controller_;
    bool owns_;
};
