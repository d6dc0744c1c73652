#pragma once

#include "AppDelegate/ShellApplication.h"
#include "Common/UI/AutoManagedWindowController.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class AppDelegate;
class QWidget;

// The application object over QApplication, and the forwarding of the application's events to the delegate:
// activation, the last window closing, windows becoming key or miniaturized, and the registry of the windows that
// register themselves.
class QtShellApplication final : public QObject, public ShellApplication, public CustomWindowControllerRegistry {
public:
    QtShellApplication();
    ~QtShellApplication() override;

    void setDelegate(std::weak_ptr<AppDelegate> delegate);
    // True when a window other than the toolkit's own is on screen.
    [[nodiscard]] bool hasVisibleWindows() const;
    // A click on the tray icon or a second start: what a click on the Dock icon does. A program in the background
    // first comes to the front (its windows over the other programs', its last key window key again, the
    // delegate told it became active); then the delegate's reopen rules run.
    void reopen();
    // Runs once, the first time a window of the program is on screen.
    std::function<void()> onFirstWindowShown;
    // Ends the event loop once termination is answered. The windows hear their close first; one that refuses it
    // (a question on screen) does not keep the program. A quit the desktop asks of the toolkit (a session
    // manager's end of the session) runs the delegate's termination instead.
    std::function<void()> quitApplication = [] {
        QCoreApplication::quit();
        QCoreApplication::exit(0);
    };

    std::vector<ShellWindow*> windows() const override;
    // The active window; while a reopen brings the program to the front, the window it makes key.
    ShellWindow* keyWindow() const override;
    void setActivationPolicy(ActivationPolicy policy) override;
    ActivationPolicy activationPolicy() const override { return policy_; }
    // Coming to the front brings back the windows a hide took away, as the desktop does for a hidden program.
    void activateIgnoringOtherApps() override { unhideAllApplications(); }
    void setLightAppearance() override;
    void replyToApplicationShouldTerminate(bool terminate) override;
    void terminate() override;
    // Hides the program's windows. Where the desktop has no tray to come back from, the main window (or, without
    // one on screen, the first window) is minimised instead, and its return brings the others back.
    void hide() override;
    void hideOtherApplications() override {}
    void unhideAllApplications() override;
    void arrangeInFront() override;
    void performCloseOnKeyWindow() override;
    void performMiniaturizeOnKeyWindow() override;
    void performZoomOnKeyWindow() override;

    void addCustomWindowController(AutoManagedWindowController* controller) override;
    void removeCustomWindowController(AutoManagedWindowController* controller) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Raises the program's windows over the other programs' and makes the last key window key again.
    void comeToFront();

    std::weak_ptr<AppDelegate> delegate_;
    ActivationPolicy policy_ = ActivationPolicy::regular;
    std::vector<QPointer<QWidget>> hidden_;
    QPointer<QWidget> lastKey_;
    QPointer<QWidget> comingKey_;
    bool firstWindowShown_ = false;
    // Termination asked of the delegate and not yet answered, or answered: a second request changes nothing.
    bool terminating_ = false;
    // The event loop may end: the toolkit's quit that follows is the program's own.
    bool quitAnswered_ = false;
};
