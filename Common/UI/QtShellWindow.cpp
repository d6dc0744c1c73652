#include "Common/UI/QtShellWindow.h"

#include "Common/Tools/WindowPlacementQt.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/BaseWindowController.h"
#include "Platform/Clock.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <cxxabi.h>
#include <memory>

namespace {

constexpr const char* kManagedKind = "velkorManagedKind";
constexpr const char* kController = "velkorController";
constexpr const char* kTrayWindowClass = "QSystemTrayIconSys";

} // namespace

std::string unqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

QtShellWindow* QtShellWindow::of(QWidget* window) {
    if (!window)
        return nullptr;
    // Found by its C++ type: the class has no meta-object of its own for a Qt cast to go by.
    for (QObject* child : window->children()) {
        if (auto* existing = dynamic_cast<QtShellWindow*>(child))
            return existing;
    }
    return new QtShellWindow(window);
}

QtShellWindow::QtShellWindow(QWidget* window) : QObject(window), widget_(window) {}

void QtShellWindow::setManagedKind(QWidget* window, ManagedWindowKind kind) {
    window->setProperty(kManagedKind, static_cast<int>(kind));
}

void QtShellWindow::setController(QWidget* window, QObject* controller) {
    window->setProperty(kController, QVariant::fromValue(controller));
}

std::string QtShellWindow::className() const {
    if (qobject_cast<QMenu*>(widget_))
        return "NSMenuWindow";
    // The toolkit's own window for the tray icon, where the desktop embeds icons in a window of the tray.
    if (widget_->objectName() == QLatin1String(kTrayWindowClass) ||
        unqualifiedTypeName(typeid(*widget_)) == kTrayWindowClass)
        return "NSStatusBarWindow";
    switch (widget_->windowType()) {
    case Qt::ToolTip:
        return "NSToolTip";
    case Qt::Popup:
        return "NSPopover";
    case Qt::Tool:
        return "NSPanel";
    default:
        return unqualifiedTypeName(typeid(*widget_));
    }
}

std::string QtShellWindow::title() const {
    return widget_->windowTitle().toStdString();
}

int QtShellWindow::level() const {
    return widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? kFloatingLevel : 0;
}

bool QtShellWindow::isVisible() const {
    return widget_->isVisible() && !widget_->isMinimized();
}

bool QtShellWindow::isKeyWindow() const {
    return widget_->isActiveWindow() && widget_->isVisible();
}

bool QtShellWindow::isMiniaturized() const {
    return widget_->isMinimized();
}

ManagedWindowKind QtShellWindow::managedKind() const {
    const QVariant kind = widget_->property(kManagedKind);
    return kind.isValid() ? static_cast<ManagedWindowKind>(kind.toInt()) : ManagedWindowKind::other;
}

std::string QtShellWindow::windowControllerTypeName() const {
    if (auto* window = dynamic_cast<BaseWindow*>(widget_)) {
        if (auto* controller = dynamic_cast<BaseWindowController*>(window->delegate()))
            return unqualifiedTypeName(typeid(*controller));
    }
    QObject* controller = widget_->property(kController).value<QObject*>();
    return controller ? unqualifiedTypeName(typeid(*controller)) : std::string();
}

double QtShellWindow::minimizedTime() {
    if (auto* window = dynamic_cast<BaseWindow*>(widget_))
        return window->minimizedTime();
    if (!minimizedTime_)
        minimizedTime_ = Clock::current().wallTime();
    return *minimizedTime_;
}

double QtShellWindow::activeTime() {
    if (auto* window = dynamic_cast<BaseWindow*>(widget_))
        return window->activeTime();
    if (!activeTime_)
        activeTime_ = Clock::current().wallTime();
    return *activeTime_;
}

void QtShellWindow::setMinimizedTime(double time) {
    if (auto* window = dynamic_cast<BaseWindow*>(widget_))
        window->setMinimizedTime(time);
    else
        minimizedTime_ = time;
}

void QtShellWindow::setActiveTime(double time) {
    if (auto* window = dynamic_cast<BaseWindow*>(widget_))
        window->setActiveTime(time);
    else
        activeTime_ = time;
}

void QtShellWindow::close() {
    // The toolkit reports the last window closed from inside the close; main thread only.
    const ProgramClose mark;
    widget_->close();
}

void QtShellWindow::miniaturize() {
    widget_->showMinimized();
}

void QtShellWindow::deminiaturize() {
    if (widget_->isMinimized())
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    // The window manager maps a restored window where it was in the stack, often under another program's window.
    widget_->raise();
    widget_->activateWindow();
}

void QtShellWindow::makeKeyAndOrderFront() {
    if (widget_->isMinimized())
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void QtShellWindow::center() {
    centerOnScreen(*widget_, widget_->screen());
}
