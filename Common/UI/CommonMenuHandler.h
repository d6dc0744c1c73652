#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;

// Told of the delegate events of a CommonMenuHandler's menu. Held weakly.
class CommonMenuHandlerDelegate {
public:
    virtual ~CommonMenuHandlerDelegate() = default;
    virtual void commonMenuWillOpen(QMenu&) {}
    virtual void commonMenuDidClose(QMenu&) {}
    virtual void commonMenu(QMenu&, QAction*) {}
    virtual void commonMenuNeedsUpdate(QMenu&) {}
};

// Owns a menu, remembers which view opened it, and when the menu closes puts that view's button back to normal
// and calls a reset closure. The owner positions and opens the menu, setting currentActionView first.
class CommonMenuHandler : public QObject {
public:
    CommonMenuHandler();
    // Takes the menu.
    CommonMenuHandler(QMenu* menu, bool autoDissmiss);
    ~CommonMenuHandler() override;

    QPointer<QObject> currentActionView;
    CommonMenuHandlerDelegate* delegate = nullptr;
    // Kept by the owner: whether it has its menu up.
    bool isShow = false;
    bool autoDissmiss = true;
    std::function<void(QObject* openingView)> resetHandle;

    [[nodiscard]] QMenu* menuView() const { return menu_; }
    void menuDidClose();

private:
    void attach();
    QMenu* menu_;
};
