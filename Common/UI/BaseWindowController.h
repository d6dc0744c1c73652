#pragma once

#include "Common/UI/BaseWindow.h"

#include <QObject>
#include <QPointer>

// Owns one window. The program's window controllers derive from it.
class BaseWindowController : public QObject {
public:
    // Takes the window; it goes with the controller.
    explicit BaseWindowController(BaseWindow* window = nullptr);
    ~BaseWindowController() override;
    BaseWindowController(const BaseWindowController&) = delete;
    BaseWindowController& operator=(const BaseWindowController&) = delete;

    [[nodiscard]] BaseWindow* window() const { return window_; }
    void setWindow(BaseWindow* window);
    virtual void windowDidLoad() {}
    // Shows the window in front and makes it active.
    void showWindow();

private:
    QPointer<BaseWindow> window_;
};
