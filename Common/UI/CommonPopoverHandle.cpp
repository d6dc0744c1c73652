#include "Common/UI/CommonPopoverHandle.h"

#include "Ruvane/ViewController.h"

CommonPopoverHandle::CommonPopoverHandle(std::shared_ptr<Ruvane::ViewController> contentViewController)
    : popover_(new Ruvane::Popover) {
    popover_->setContentViewController(std::move(contentViewController));
    popover_->behavior = Ruvane::Popover::Behavior::transient;
    popover_->willShow = [this] {
        if (delegate)
            delegate->commonPopoverWillShow(*popover_, *this);
    };
    popover_->didShow = [this] {
        if (delegate)
            delegate->commonPopoverDidShow(*popover_, *this);
    };
    popover_->willClose = [this] {
        if (delegate)
            delegate->commonPopoverWillClose(*popover_, *this);
    };
    popover_->shouldClose = [this] { return delegate ? delegate->commonPopoverShouldClose(*popover_, *this) : true; };
    popover_->didClose = [this] { popoverDidClose(); };
}

CommonPopoverHandle::~CommonPopoverHandle() {
    if (popover_) {
        popover_->didClose = nullptr;
        popover_->willClose = nullptr;
        delete popover_.data();
    }
}

void CommonPopoverHandle::show(const QRect& rect, QWidget* view, Ruvane::PopoverEdge edge) {
    if (popover_->isShown())
        popover_->performClose();
    currentActionView = view;
    popover_->show(rect, view, edge);
}

void CommonPopoverHandle::popoverDidClose() {
    if (delegate)
        delegate->commonPopoverDidClose(*popover_, *this);
    if (popoverDidCloseHandle)
        popoverDidCloseHandle(currentActionView.data(), *popover_);
    currentActionView = nullptr;
}
