/*
 * Ties a page's registration with the home to its time on screen and closes popups according to
 * their kind. viewWillAppear() registers the page, and viewDidDisappear() removes it unless its
 * view still sits in a parent. The home is held weakly and locked at each use, so a page that
 * outlives it skips these steps.
 */
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

// typeid on a reference to a polymorphic class gives the derived page's type, in the compiler's
// own spelling.
std::string describe(const SpiltHomeBaseViewController& page) {
    return std::string(typeid(page).name());
}

} // namespace

// Null once the home has gone. The raw pointer does not keep the home alive; delegate() returns
// one that does.
SpiltHomeBaseDelegate* SpiltHomeBaseViewController::spiltHomeBaseVCDelegate() const {
    return delegate_.lock().get();
}

void SpiltHomeBaseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Log::verbose("SpiltHomeBaseViewController-管理监听视图周期-页面加载了-" + describe(*this));
}

void SpiltHomeBaseViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    Log::verbose("SpiltHomeBaseViewController-管理监听视图周期-已经出现了-" + describe(*this));
}

void SpiltHomeBaseViewController::viewWillAppear() {
    Log::verbose("SpiltHomeBaseViewController-管理监听视图周期-页面准备出现-" + describe(*this));
    // shared_from_this() requires that a shared_ptr already owns the page. The cast crosses from
    // the controller base to the listener base.
    if (auto delegate = delegate_.lock())
        delegate->addListen(std::dynamic_pointer_cast<SpiltHomeBaseProtocol>(shared_from_this()));
}

void SpiltHomeBaseViewController::viewWillDisappear() {
    clearPopups();
    Log::verbose("SpiltHomeBaseViewController-管理监听视图周期-页面即将消失了-" + describe(*this));
}

void SpiltHomeBaseViewController::viewDidDisappear() {
    BaseViewController::viewDidDisappear();
    Log::verbose("SpiltHomeBaseViewController-管理监听视图周期-页面消失了-" + describe(*this));
    // Hidden with its window (minimised, closed to the tray): still the window's page.
    if (isViewLoaded() && view()->parentWidget())
        return;
    if (auto delegate = delegate_.lock())
        delegate->removeListen(this);
}

void SpiltHomeBaseViewController::dismissPopupItem(const SpiltHomePopupRegistry::Entry& entry) {
    using Kind = SpiltHomePopupRegistry::Kind;
    switch (entry.kind) {
    case Kind::menu:
        // The pointer form of any_cast gives null for an object of another type, so a mismatched
        // entry is ignored instead of throwing.
        if (const auto* menu = std::any_cast<QPointer<QMenu>>(&entry.object); menu && *menu)
            (*menu)->close();
        break;
    case Kind::alert:
        if (const auto* alert = std::any_cast<QPointer<QMessageBox>>(&entry.object); alert && *alert) {
            QPointer<QMessageBox> target = *alert;
            // Closing waits for the main queue, and the alert may be deleted before then, hence
            // the second test inside.
            DispatchQueue::main().async([target] {
                if (target)
                    target->close();
            });
        }
        break;
    case Kind::viewController:
        if (const auto* sheet = std::any_cast<std::weak_ptr<Ruvane::ViewController>>(&entry.object)) {
            std::weak_ptr<Ruvane::ViewController> target = *sheet;
            // The block holds weak copies and not this page, which may be gone when it runs. It
            // needs both the sheet and the home, whose presenting controller does the dismissing.
            std::weak_ptr<SpiltHomeBaseDelegate> home = delegate_;
            DispatchQueue::main().async([target, home] {
                auto page = target.lock();
                auto delegate = home.lock();
                if (page && delegate)
                    delegate->presentingController().dismissViewController(page.get());
            });
        }
        break;
    case Kind::other:
        break;
    }
}
