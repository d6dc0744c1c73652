#pragma once

#include "Ruvane/Popover.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class CommonPopoverHandle;
namespace Ruvane {
class ViewController;
}

// Told of the events of a CommonPopoverHandle's popover. Held weakly.
class CommonPopoverHandlerDelegate {
public:
    virtual ~CommonPopoverHandlerDelegate() = default;
    virtual void commonPopoverWillShow(Ruvane::Popover&, CommonPopoverHandle&) {}
    virtual void commonPopoverDidShow(Ruvane::Popover&, CommonPopoverHandle&) {}
    virtual void commonPopoverWillClose(Ruvane::Popover&, CommonPopoverHandle&) {}
    virtual void commonPopoverDidClose(Ruvane::Popover&, CommonPopoverHandle&) {}
    virtual bool commonPopoverShouldClose(Ruvane::Popover&, CommonPopoverHandle&) { return true; }
};

// Owns one transient popover for a content controller, remembers the view it was shown from, and calls a closure
// when it closes.
class CommonPopoverHandle : public QObject {
public:
    explicit CommonPopoverHandle(std::shared_ptr<Ruvane::ViewController> contentViewController);
    ~CommonPopoverHandle() override;

    [[nodiscard]] Ruvane::Popover& popover() { return *popover_; }
    CommonPopoverHandlerDelegate* delegate = nullptr;
    QPointer<QObject> currentActionView;
    std::function<void(QObject* shownFrom, Ruvane::Popover& popover)> popoverDidCloseHandle;

    // A shown popover is closed first, then shown again from the new view.
    void show(const QRect& rect, QWidget* view, Ruvane::PopoverEdge edge);

private:
    void popoverDidClose();
    QPointer<Ruvane::Popover> popover_;
};
