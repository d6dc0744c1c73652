#pragma once

#include "AppDelegate/ShellApplication.h"
#include "Common/Common/ShellWindow.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeShellApplication;

// A window whose state the test sets and whose requests it reads back.
class FakeWindow final : public ShellWindow {
public:
    FakeWindow(FakeShellApplication& app, std::string className, ManagedWindowKind kind = ManagedWindowKind::other);

    std::string className() const override { return className_; }
    std::string title() const override { return title_; }
    int level() const override { return level_; }
    bool isVisible() const override { return visible && !miniaturized; }
    bool isKeyWindow() const override;
    bool isMiniaturized() const override { return miniaturized; }
    ManagedWindowKind managedKind() const override { return kind_; }
    std::string windowControllerTypeName() const override { return controllerTypeName; }
    double minimizedTime() override { return minimized.value_or(0); }
    double activeTime() override { return active.value_or(0); }
    void setMinimizedTime(double time) override { minimized = time; }
    void setActiveTime(double time) override { active = time; }

    void close() override;
    void miniaturize() override;
    void deminiaturize() override;
    void makeKeyAndOrderFront() override;
    void center() override { ++centered; }

    std::string title_;
    int level_ = 0;
    bool visible = true;
    bool miniaturized = false;
    // A window that ignores close (a sheet that refuses, say).
    bool refusesToClose = false;
    std::string controllerTypeName;
    std::optional<double> minimized;
    std::optional<double> active;
    int closed = 0;
    int centered = 0;

private:
    FakeShellApplication& app_;
    std::string className_;
    ManagedWindowKind kind_;
};

// The application object: windows in order, the key window, the activation policy and the requests made.
class FakeShellApplication final : public ShellApplication {
public:
    std::vector<ShellWindow*> windows() const override {
        std::vector<ShellWindow*> all;
        for (const auto& window : windows_)
            all.push_back(window.get());
        return all;
    }
    ShellWindow* keyWindow() const override { return key; }
    void setActivationPolicy(ActivationPolicy next) override {
        policy = next;
        policyChanges.push_back(next);
    }
    ActivationPolicy activationPolicy() const override { return policy; }
    void activateIgnoringOtherApps() override { ++activations; }
    void setLightAppearance() override { lightAppearance = true; }
    void replyToApplicationShouldTerminate(bool terminate) override { terminateReplies.push_back(terminate); }
    void terminate() override { ++terminateRequests; }
    void hide() override { commands.push_back("hide"); }
    void hideOtherApplications() override { commands.push_back("hideOthers"); }
    void unhideAllApplications() override { commands.push_back("unhideAll"); }
    void arrangeInFront() override { commands.push_back("arrangeInFront"); }
    void performCloseOnKeyWindow() override { commands.push_back("close"); }
    void performMiniaturizeOnKeyWindow() override { commands.push_back("miniaturize"); }
    void performZoomOnKeyWindow() override { commands.push_back("zoom"); }

    FakeWindow* addWindow(std::string className, ManagedWindowKind kind = ManagedWindowKind::other) {
        windows_.push_back(std::make_shared<FakeWindow>(*this, std::move(className), kind));
        return windows_.back().get();
    }
    void removeWindow(const ShellWindow* window) {
        if (key == window)
            key = nullptr;
        std::erase_if(windows_, [window](const auto& entry) { return entry.get() == window; });
    }
    // Windows requested to come forward, in order.
    std::vector<const ShellWindow*> broughtForward;
    std::vector<const ShellWindow*> restored;

    ShellWindow* key = nullptr;
    ActivationPolicy policy = ActivationPolicy::regular;
    std::vector<ActivationPolicy> policyChanges;
    int activations = 0;
    bool lightAppearance = false;
    std::vector<bool> terminateReplies;
    int terminateRequests = 0;
    std::vector<std::string> commands;

private:
    std::vector<std::shared_ptr<FakeWindow>> windows_;
};

inline FakeWindow::FakeWindow(FakeShellApplication& app, std::string className, ManagedWindowKind kind)
    : app_(app), className_(std::move(className)), kind_(kind) {}

inline bool FakeWindow::isKeyWindow() const {
    return app_.key == this;
}

inline void FakeWindow::close() {
    ++closed;
    if (refusesToClose)
        return;
    visible = false;
    if (app_.key == this)
        app_.key = nullptr;
}

inline void FakeWindow::miniaturize() {
    visible = true;
    miniaturized = true;
}

inline void FakeWindow::deminiaturize() {
    miniaturized = false;
    app_.restored.push_back(this);
}

inline void FakeWindow::makeKeyAndOrderFront() {
    visible = true;
    app_.key = this;
    app_.broughtForward.push_back(this);
}

// A window controller with an optional window of the fake application.
class FakeWindowController : public ShellWindowController {
public:
    explicit FakeWindowController(FakeWindow* window = nullptr, std::string typeName = "FakeWindowController")
        : window_(window), typeName_(std::move(typeName)) {}

    ShellWindow* window() const override { return window_; }
    std::string typeName() const override { return typeName_; }
    void close() override {
        ++closed;
        if (window_)
            window_->close();
        if (onClose)
            onClose();
    }
    void showWindow() override {
        ++shown;
        if (window_)
            window_->visible = true;
    }
    bool isHomeWindowController() const override { return home; }
    void disconnectHomeStreamer() override { ++homeStreamerDisconnects; }

    int closed = 0;
    int shown = 0;
    bool home = false;
    int homeStreamerDisconnects = 0;
    std::function<void()> onClose;

private:
    FakeWindow* window_;
    std::string typeName_;
};

class FakeTabs final : public ControlWindowTabs {
public:
    std::vector<DockScreen> cellModels() const override { return cells; }
    std::vector<DockScreen> showingCellModels() const override { return showing.empty() ? cells : showing; }
    std::optional<int32_t> currentScreenId() const override { return current; }
    void selectShowingCell(size_t index) override {
        current = showingCellModels().at(index).screenId;
        switched.push_back(*current);
    }

    std::vector<DockScreen> cells;
    std::vector<DockScreen> showing;
    std::optional<int32_t> current;
    std::vector<int32_t> switched;
};

class FakeControlWindowController final : public ControlWindowControllerRef {
public:
    FakeControlWindowController(FakeWindow* window, std::optional<std::string> deviceId)
        : window_(window), deviceId_(std::move(deviceId)) {}

    ShellWindow* window() const override { return window_; }
    std::string typeName() const override { return "ControlDeviceWindowController"; }
    void close() override {
        ++closed;
        if (window_)
            window_->close();
        if (onClose)
            onClose();
    }
    void showWindow() override {
        ++shown;
        if (window_)
            window_->visible = true;
    }
    bool hasConnectManager() const override { return connectManager; }
    std::optional<std::string> deviceId() const override { return deviceId_; }
    ControlWindowTabs* tabs() override { return hasTabs ? &tabModel : nullptr; }
    void releaseAllKey() override { ++keysReleased; }

    bool connectManager = true;
    bool hasTabs = true;
    FakeTabs tabModel;
    int closed = 0;
    int shown = 0;
    int keysReleased = 0;
    std::function<void()> onClose;

private:
    FakeWindow* window_;
    std::optional<std::string> deviceId_;
};

class FakeFileWindowController final : public FileWindowControllerRef {
public:
    FakeFileWindowController(FakeWindow* window, std::optional<std::string> deviceId)
        : window_(window), deviceId_(std::move(deviceId)) {}

    ShellWindow* window() const override { return window_; }
    std::string typeName() const override { return "FileTransferWindowController"; }
    void close() override {
        ++closed;
        if (window_)
            window_->close();
    }
    void showWindow() override {
        ++shown;
        if (window_)
            window_->visible = true;
    }
    std::optional<std::string> deviceId() const override { return deviceId_; }
    void keepStateWithoutClosing() override { ++kept; }

    int closed = 0;
    int shown = 0;
    int kept = 0;

private:
    FakeWindow* window_;
    std::optional<std::string> deviceId_;
};
