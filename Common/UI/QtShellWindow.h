#pragma once

#include "Common/Common/ShellWindow.h"

#include <QObject>
#include <optional>

class QWidget;

// The shell's view of one top-level widget. Made on first use and owned by the widget, so it lives exactly as
// long as the window. Windows the toolkit makes for itself (menus, tool tips, pop-ups, tool panels) report the
// class names the shell's rules know such windows by.
class QtShellWindow final : public QObject, public ShellWindow {
public:
    [[nodiscard]] static QtShellWindow* of(QWidget* window);
    // What the Dock's reopen rules count a window as; set by the window classes that are managed.
    static void setManagedKind(QWidget* window, ManagedWindowKind kind);
    // The controller of a window whose delegate is not its controller.
    static void setController(QWidget* window, QObject* controller);

    [[nodiscard]] QWidget* widget() const { return widget_; }

    std::string className() const override;
    std::string title() const override;
    int level() const override;
    bool isVisible() const override;
    bool isKeyWindow() const override;
    bool isMiniaturized() const override;
    ManagedWindowKind managedKind() const override;
    std::string windowControllerTypeName() const override;
    double minimizedTime() override;
    double activeTime() override;
    void setMinimizedTime(double time) override;
    void setActiveTime(double time) override;
    // The program's own close (a root window replaced, a signed-out user's windows): while it runs, a window
    // that goes is not the user closing the last window.
    void close() override;
    [[nodiscard]] static bool isProgramClosing() { return programCloses_ > 0; }
    // The same mark for a window closed through its own controller rather than through close() above.
    class ProgramClose final {
    public:
        ProgramClose() { ++programCloses_; }
        ~ProgramClose() { --programCloses_; }
        ProgramClose(const ProgramClose&) = delete;
        ProgramClose& operator=(const ProgramClose&) = delete;
    };
    void miniaturize() override;
    void deminiaturize() override;
    void makeKeyAndOrderFront() override;
    void center() override;

private:
    explicit QtShellWindow(QWidget* window);

    static inline int programCloses_ = 0;

    QWidget* widget_;
    std::optional<double> minimizedTime_;
    std::optional<double> activeTime_;
};

// A type's name without its namespace, as the log shows it.
[[nodiscard]] std::string unqualifiedTypeName(const std::type_info& type);
