#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The three window classes the Dock's reopen rules order; every other window is `other`.
enum class ManagedWindowKind { other, home, fileTransfer, control };

// One top-level window of the program, as the shell's rules see it. The interface layer implements it over its
// widgets; a pointer stays valid while the window exists, and two pointers name the same window exactly when
// they are equal.
class ShellWindow {
public:
    // The floating level of panels.
    static constexpr int kFloatingLevel = 3;

    virtual ~ShellWindow() = default;

    [[nodiscard]] virtual std::string className() const = 0;
    [[nodiscard]] virtual std::string title() const = 0;
    [[nodiscard]] virtual int level() const = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
    [[nodiscard]] virtual bool isKeyWindow() const = 0;
    [[nodiscard]] virtual bool isMiniaturized() const = 0;
    [[nodiscard]] virtual ManagedWindowKind managedKind() const = 0;
    // The class name of the window's controller, without its namespace; empty without a controller.
    [[nodiscard]] virtual std::string windowControllerTypeName() const = 0;
    // Seconds since 1970: when the window was last miniaturized and last became key. An unset time reads as the
    // time of its first read and keeps it.
    [[nodiscard]] virtual double minimizedTime() = 0;
    [[nodiscard]] virtual double activeTime() = 0;
    virtual void setMinimizedTime(double time) = 0;
    virtual void setActiveTime(double time) = 0;

    virtual void close() = 0;
    // Sends the window to the desktop's task list; a window not on screen goes there without showing first.
    virtual void miniaturize() = 0;
    // Back from the task list, in front of the windows of other programs.
    virtual void deminiaturize() = 0;
    virtual void makeKeyAndOrderFront() = 0;
    virtual void center() = 0;
};

// A window that belongs to the system rather than to the user: status-area and menu windows, pop-overs, tool
// tips and floating panels.
[[nodiscard]] bool isSystemWindow(const ShellWindow& window);

// A window controller the shell registers; the interface layer wraps its controllers in it.
class ShellWindowController {
public:
    virtual ~ShellWindowController() = default;

    // Nothing for a controller without a window.
    [[nodiscard]] virtual ShellWindow* window() const = 0;
    // The controller's class name without its namespace, for the log.
    [[nodiscard]] virtual std::string typeName() const = 0;
    virtual void close() = 0;
    // Shows the window in front and makes it key.
    virtual void showWindow() = 0;
    // What the entry stands for: a wrapper answers the controller it wraps, so two wrappers of one controller are
    // one entry of a list.
    [[nodiscard]] virtual const void* controllerIdentity() const { return this; }

    // The home window's controller answers true; the engine room of its connection is ended at termination.
    [[nodiscard]] virtual bool isHomeWindowController() const { return false; }
    // Ends the home window's own engine room, when it has one.
    virtual void disconnectHomeStreamer() {}
    // True for the home window and every controller derived from its class (the control windows).
    [[nodiscard]] virtual bool isHomeWindowControllerKind() const { return false; }
};

// One remote screen in the tab strip of a control window.
struct DockScreen {
    enum class Type { physics, virtualScreen, super };
    int32_t screenId = 0;
    Type screenType = Type::physics;
    std::string displayName;
};

// The tab strip of a control window.
class ControlWindowTabs {
public:
    virtual ~ControlWindowTabs() = default;
    // Every tab, in tab order, hidden ones included.
    [[nodiscard]] virtual std::vector<DockScreen> cellModels() const = 0;
    [[nodiscard]] virtual std::vector<DockScreen> showingCellModels() const = 0;
    [[nodiscard]] virtual std::optional<int32_t> currentScreenId() const = 0;
    // Makes the shown tab at `index` current, redraws the tab states and switches the session to its screen.
    virtual void selectShowingCell(size_t index) = 0;
};

// The window of one control session.
class ControlWindowControllerRef : public ShellWindowController {
public:
    [[nodiscard]] bool isHomeWindowControllerKind() const override { return true; }
    // False until the session's connection manager is built.
    [[nodiscard]] virtual bool hasConnectManager() const = 0;
    [[nodiscard]] virtual std::optional<std::string> deviceId() const = 0;
    [[nodiscard]] virtual std::optional<std::string> sharedId() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<std::string> connectID() const { return std::nullopt; }
    // Called with every later value of the session's connecting flag; nothing without a session.
    virtual void addConnectingObserver(std::function<void(bool)> observer) { (void)observer; }
    // Seconds since 1970 when the session got its picture; 0 before that or without a session.
    [[nodiscard]] virtual double connectStartTime() const { return 0; }
    // Nothing when the window's content is not a control page.
    [[nodiscard]] virtual ControlWindowTabs* tabs() = 0;
    // Releases on the remote side every key the session holds pressed.
    virtual void releaseAllKey() = 0;
    // The pushed outcome of the remote side's upgrade, for the session's silent upgrade; nothing without a session.
    virtual void finishSilentUpgrade(std::optional<int64_t> result) { (void)result; }
};

// The window of one file-transfer connection.
class FileWindowControllerRef : public ShellWindowController {
public:
    // The device of the window's connection; nothing without a connection or id.
    [[nodiscard]] virtual std::optional<std::string> deviceId() const = 0;
    // The window's connection is up.
    [[nodiscard]] virtual bool isConnecting() const { return false; }
    // The program ends without the window's close (its display went away): what the close would store is stored
    // now. Nothing once the window's close has run.
    virtual void keepStateWithoutClosing() = 0;
};
