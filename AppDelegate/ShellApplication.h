#pragma once

#include <vector>

class ShellWindow;

enum class ActivationPolicy { regular, accessory };

// The application object as the shell drives it; the interface layer implements it over the toolkit.
class ShellApplication {
public:
    virtual ~ShellApplication() = default;

    // Every window of the program, in the application's order.
    [[nodiscard]] virtual std::vector<ShellWindow*> windows() const = 0;
    [[nodiscard]] virtual ShellWindow* keyWindow() const = 0;

    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    [[nodiscard]] virtual ActivationPolicy activationPolicy() const = 0;
    virtual void activateIgnoringOtherApps() = 0;
    // The standard light appearance, whatever the desktop's theme.
    virtual void setLightAppearance() = 0;

    // Answers a termination the shell deferred; the program ends when the answer is true.
    virtual void replyToApplicationShouldTerminate(bool terminate) = 0;
    // Asks for termination; the shell's termination sequence decides when it happens.
    virtual void terminate() = 0;

    // The standard commands of the application and Window menus.
    virtual void hide() = 0;
    virtual void hideOtherApplications() = 0;
    virtual void unhideAllApplications() = 0;
    virtual void arrangeInFront() = 0;
    virtual void performCloseOnKeyWindow() = 0;
    virtual void performMiniaturizeOnKeyWindow() = 0;
    virtual void performZoomOnKeyWindow() = 0;
};
