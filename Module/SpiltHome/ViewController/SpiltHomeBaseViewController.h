#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseDelegate.h"
#include "Module/SpiltHome/ViewController/SpiltHomePopupRegistry.h"

#include <memory>
#include <optional>

// The base of every page and sheet of the home window: a weak link to the home, a registration with the home
// while the page is shown, and the registry of the popups the page has open.
class SpiltHomeBaseViewController : public BaseViewController, public SpiltHomeBaseProtocol {
public:
    [[nodiscard]] SpiltHomeBaseDelegate* spiltHomeBaseVCDelegate() const;
    void setSpiltHomeBaseVCDelegate(std::weak_ptr<SpiltHomeBaseDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<SpiltHomeBaseDelegate> delegate() const { return delegate_.lock(); }

    // The popups this page has open.
    SpiltHomePopupRegistry& currentPopup() { return popups_; }
    [[nodiscard]] const SpiltHomePopupRegistry::Entry* popup(long tag) const { return popups_.popup(tag); }
    void dismissPopup(long tag) { popups_.dismissPopup(tag); }
    // Forgets every popup; pages that must close theirs override it.
    virtual void clearPopups() { popups_.clear(); }
    // Closes one registered popup on the page's behalf.
    void dismissPopupItem(const SpiltHomePopupRegistry::Entry& entry);

    // The home calls these around putting the page on screen and taking it off.
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

    // Which kind of page opened this sheet.
    std::optional<SpiltHomePageType> fromPage;

private:
    std::weak_ptr<SpiltHomeBaseDelegate> delegate_;
    SpiltHomePopupRegistry popups_;
};
