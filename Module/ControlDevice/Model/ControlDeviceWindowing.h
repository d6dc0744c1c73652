#pragma once

#include "Common/Tools/ConnectResolution.h"

#include <optional>
#include <string>
#include <utility>

class ControlStateInfoModel;
class InputManager;
class StreamerViewContainer;

// What a control session uses of its window: the content page's loading overlay and toasts, closing, the page
// whose view holds the engine's render view, the screen the window stands on, the window's input conversion, the
// title bar and the control page's panels. The window owns the implementation; the session holds it weakly. Main
// thread only.
class ControlDeviceWindowing {
public:
    using Size = ConnectResolution::Size;

    enum class ContentPage {
        none,
        // A page with a loading overlay and toasts.
        page,
        // The session's control page, which also has the input view, the title bar and the panels.
        controlPage,
    };
    // The kind of the room behind the control page; unknown without one.
    enum class RoomKind { unknown, control, assist };
    enum class ToastLevel { noIcon, warning };

    virtual ~ControlDeviceWindowing() = default;

    [[nodiscard]] virtual ContentPage contentPage() const = 0;
    virtual void showLoading(const std::string& text, double offset) = 0;
    virtual void hideLoading() = 0;
    virtual void updateLoadingText(const std::string& text) = 0;
    // One toast at a time: a toast asked for while another shows is dropped.
    virtual void showToast(const std::string& text, ToastLevel level, double duration, double offset) = 0;
    virtual void close() = 0;

    // The remote-frame page's view; null once the page is gone.
    [[nodiscard]] virtual StreamerViewContainer* renderContainer() = 0;
    // Points; nothing without the page.
    [[nodiscard]] virtual std::optional<Size> renderContainerSize() const = 0;
    // Nothing while the render view is absent.
    [[nodiscard]] virtual std::optional<Size> renderViewSize() const = 0;
    // Sizes the render view to the container's bounds and redraws it.
    virtual void fitRenderView() = 0;

    // The screen the window stands on; nothing without a window or screen.
    [[nodiscard]] virtual std::optional<ConnectResolution::Screen> screen() const = 0;
    [[nodiscard]] virtual int localScreenCount() const = 0;
    // The window's conversion of local input; null when it has none.
    [[nodiscard]] virtual InputManager* inputManager() = 0;
    // The identity the window posts notifications under.
    [[nodiscard]] virtual const void* notificationObject() const { return this; }

    // Control page only; the others ignore these.
    [[nodiscard]] virtual RoomKind roomKind() const { return RoomKind::unknown; }
    [[nodiscard]] virtual std::optional<Size> inputViewSize() const { return std::nullopt; }
    // Moves the local pointer one point, so the remote cursor shows at once.
    virtual void nudgePointer() {}
    virtual void showTitleBar() {}
    // Installs the input view's key monitor when it has none.
    virtual void resetKeyboard() {}
    // Redraws the state and network panels; the network panel shows only when asked.
    virtual void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) {
        (void)model, (void)showNetDetail;
    }
    virtual void disconnectAllGamePads() {}
    virtual void refreshScreenTabs() {}
    virtual void updateTitleBarTabs() {}
    // Physical and virtual screen tabs of the title bar.
    [[nodiscard]] virtual std::pair<int, int> screenTabCounts() const { return {0, 0}; }
};
