#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ShellWindow;
class ShellWindowController;
class ControlWindowControllerRef;
class Workspace;

// What the pages and models of the modules ask of the running program. The program installs itself at launch, so
// the modules never reach the application delegate and build and test without it.
class ProgramContext {
public:
    virtual ~ProgramContext() = default;

    // The running program; nothing before launch, after it ended, and in tests that install none.
    [[nodiscard]] static std::shared_ptr<ProgramContext> current();
    static void install(std::shared_ptr<ProgramContext> context);

    [[nodiscard]] virtual std::shared_ptr<Workspace> workspace() const = 0;
    virtual void setupRootWindow(bool show) = 0;
    // Closes every window of the signed-in user, then calls `completion`.
    virtual void closeAllUserWindows(std::function<void()> completion) = 0;
    // Stops the home window's signalling connection, when the home window is the root window.
    virtual void disconnectHomeStreamer() = 0;
    virtual void setCrashReportUser(const std::string& userId) = 0;
    // The collection id of a log upload the feedback page started.
    virtual void setUploadLogEventCollectId(std::optional<std::string> collectId) = 0;

    // The root window's controller (the start or the home window); nothing before the first.
    [[nodiscard]] virtual std::shared_ptr<ShellWindowController> rootWindowController() const = 0;
    [[nodiscard]] virtual bool hasControlWindows() const = 0;
    // Whether the program's status item shows in the desktop's status area (its tray); without one, a window the
    // program keeps running behind has no way back.
    [[nodiscard]] virtual bool hasStatusArea() const = 0;
    // The open control windows, in the application's order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<ControlWindowControllerRef>> controlWindowControllers() const {
        return {};
    }
    // Every window of the program, in the application's order.
    [[nodiscard]] virtual std::vector<ShellWindow*> windows() const = 0;
    // Brings forward the window of that controller class, or makes one.
    virtual void openAutoManagedWindow(const std::string& typeName) = 0;
    // Asks for termination; the program's termination sequence decides when it happens.
    virtual void terminate() = 0;
};
