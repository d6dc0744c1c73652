#pragma once

#include "Common/Tools/WindowInitLocation.h"
#include "Input/InputManager.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/Model/ControlSessionWindow.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/Home/Window/HomeWindowController.h"
#include "Ruvane/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

class ConnectManager;
class ControlDeviceViewController;
class ControlDeviceWindow;
class ControlDeviceWindowBinding;
class ControlDeviceWindowing;
class ControlEventManager;
class RemoteFrameViewController;
class QTimer;

// The window of one control session: it builds the control page and the session, sizes the window to the remote
// picture, takes it in and out of full screen, and when the window closes ends the session and leaves the
// program's list of control windows once the connection is down. Main thread only.
class ControlDeviceWindowController final : public HomeWindowController, public ControlSessionWindow {
public:
    ControlDeviceWindowController();
    ~ControlDeviceWindowController() override;

    [[nodiscard]] std::shared_ptr<ConnectManager> sessionConnectManager() const override { return connectManager_; }

    // Builds and starts the session; called once, right after construction.
    void setFrameWindow(const ConnectDeviceInput& input);

    // ---- Geometry (ControlDeviceWindowController+Geometry.cpp) ------------------------------------------------
    void calRemoteFrameSize(bool forceSet);
    void setRemoteFrameSize(Ruvane::Size fit, bool isFirstDisplay, bool ignoreScroller);
    void setRemoteFrameSizeBase(Ruvane::Size fit, bool isFirstDisplay, bool ignoreScroller);
    void calWindowsWhenChooseResolution(Ruvane::Size resolution);
    void setWindowInitLocation(const ConnectDeviceInput& input);
    // Stores the device's window for its next session: `windowed`, or the window's frame now.
    void saveWindowInitLocation(std::optional<Ruvane::Rect> windowed = std::nullopt);

    // ---- Full screen (ControlDeviceWindowController+FullScreen.cpp) -------------------------------------------
    // The strip's zoom button, the ball's menu and the shortcut.
    void toggleFullScreen();
    // Full screen with the Dock and the menu bar hidden, whatever is proposed.
    [[nodiscard]] static unsigned willUseFullScreenPresentationOptions(unsigned proposed);
    void windowWillEnterFullScreen() override;
    void windowDidEnterFullScreen() override;
    void windowWillExitFullScreen() override;
    void windowDidExitFullScreen() override;
    void windowDidResize() override;

    // ---- Key, miniaturise and close ---------------------------------------------------------------------------
    void windowDidBecomeKey() override;
    void windowDidResignKey() override;
    void windowWillMiniaturize() override;
    void windowDidDeminiaturize() override;
    void windowWillClose(BaseWindow& window) override;

    [[nodiscard]] ControlDeviceWindow* controlWindow() const;
    [[nodiscard]] const std::shared_ptr<ConnectManager>& connectManager() const { return connectManager_; }
    [[nodiscard]] std::shared_ptr<ControlDeviceViewController> page() const { return page_; }
    [[nodiscard]] RemoteFrameViewController& remoteFrameViewController();
    [[nodiscard]] ControlEventManager& controlEventManager() { return *controlEventManager_; }
    // The window as its session sees it; none before setFrameWindow.
    [[nodiscard]] std::shared_ptr<ControlDeviceWindowing> windowBinding() const;
    [[nodiscard]] std::weak_ptr<ControlEventManager> controlEventManagerRef() const { return controlEventManager_; }
    // The session's view of this window; null before the session is built.
    [[nodiscard]] std::shared_ptr<ControlDeviceWindowBinding> binding() const { return binding_; }
    [[nodiscard]] InputManager& inputManager() { return inputManager_; }
    // The centre of the title bar's connection-state item in the strip; (0, 0) without a control page.
    [[nodiscard]] Ruvane::Point connectStateCenter() const;
    [[nodiscard]] const WindowInitLocationResult& windowInitFitResult() const { return windowInitFitResult_; }
    // The remote frame view is held at remoteFrameRect: from the end of entering full screen to leaving it.
    [[nodiscard]] bool observesRemoteFrame() const { return observesRemoteFrame_; }

    Ruvane::Rect remoteFrameRect;
    bool isFullScreen = false;
    bool didEnterFullScreen = false;
    bool isWindowFullScreenAnimating = false;
    // Installed by the page that opens the session; called first when the window closes.
    std::function<void()> windowIsClose;
    // The program's list of control windows; the controller leaves it once its connection is down. Installed by
    // the page that opens the session.
    std::function<void(ControlDeviceWindowController*)> removeFromControlWindows;
    // Step 8 of the disconnect: whether a file-transfer window of this device still has its connection up.
    std::function<bool(const std::string& deviceId)> fileTransferIsConnecting;
    std::function<void()> releaseStreamerWhenTerminal;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void disconnectSteps();
    // A full screen the window system entered or left by itself (a manager's own key) is taken as the program's.
    void followWindowSystemFullScreen();
    // ---- Clipboard (ControlDeviceWindowController+Clipboard.cpp) ----------------------------------------------
    // The pasteboard is polled only while this window is key, and only for a session with a device id.
    void startClipboardPolling();
    void stopClipboardPolling();
    void closeClipboard();
    // Puts the remote frame view back at remoteFrameRect while in full screen.
    void holdRemoteFrame();
    void logRemoteFrameSteps(const ControlWindowGeometry::RemoteFrameInput& input) const;
    [[nodiscard]] Ruvane::Rect windowFrame() const;
    void setWindowFrame(const Ruvane::Rect& frame);

    std::shared_ptr<RemoteFrameViewController> remoteFrameViewController_;
    std::shared_ptr<ConnectManager> connectManager_;
    InputManager inputManager_;
    std::shared_ptr<ControlEventManager> controlEventManager_;
    std::shared_ptr<ControlDeviceViewController> page_;
    std::shared_ptr<ControlDeviceWindowBinding> binding_;
    bool observesRemoteFrame_ = false;
    bool disconnected_ = false;
    WindowRecordDefaults recordStore_;
    WindowInitLocation windowInitLocation_{recordStore_};
    WindowInitLocationResult windowInitFitResult_;
    // The windowed frame to come back to from full screen.
    std::optional<QRect> windowedGeometry_;
    // The frames the window took while windowed: a manager's full screen may have resized it before it is seen.
    ControlWindowGeometry::WindowedFrames windowedFrames_;
    // The available area of the window's screen when the full screen began: a screen that changed meanwhile (or
    // another one) brings the windowed frame inside it on the way back.
    std::optional<Ruvane::Rect> windowedScreenArea_;
    [[nodiscard]] std::optional<Ruvane::Rect> ownScreenArea() const;
    // The frame from full screen back on the window's screen, no larger than its visible area.
    [[nodiscard]] Ruvane::Rect windowedFrameOnOwnScreen(const Ruvane::Rect& frame) const;
    void keepWindowedFrameOnScreenOnceSettled();
};
