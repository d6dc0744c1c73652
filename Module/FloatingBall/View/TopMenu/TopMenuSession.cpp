#include "Module/FloatingBall/View/TopMenu/TopMenuSession.h"

#include "Common/UI/BaseWindow.h"
#include "Module/ControlDevice/Model/ControlSessionWindow.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"

std::shared_ptr<ConnectManager> windowSession(const QWidget& view) {
    const auto* window = dynamic_cast<const BaseWindow*>(view.window());
    const auto* controller = window ? dynamic_cast<const ControlSessionWindow*>(window->delegate()) : nullptr;
    return controller ? controller->sessionConnectManager() : nullptr;
}

std::optional<std::string> windowDeviceKey(const QWidget& view) {
    const auto session = windowSession(view);
    if (!session)
        return std::nullopt;
    return session->deviceKey();
}
