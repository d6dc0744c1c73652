#pragma once

#include "Common/Storage/Network/Response/ApplicationListMenuAction.h"

#include <memory>

class ApplicationItemModel;
namespace Ruvane {
class MacButton;
}

// How the application rows and the row menu reach the list that shows them. The list owns its rows and menu, so
// they hold it as a plain pointer that never owns.
class ApplicationListProtocol {
public:
    virtual ~ApplicationListProtocol() = default;

    virtual void clickMenuAction(ApplicationListMenuAction action) = 0;
    // The go-to-desktop button of the tip row or of the no-result row.
    virtual void goToDesktop() = 0;
    virtual void clickApplication(const std::shared_ptr<ApplicationItemModel>& application) = 0;
    // The row's more button, so the menu can be placed under it and its look reset when the menu closes.
    virtual void clickSettings(const std::shared_ptr<ApplicationItemModel>& application, Ruvane::MacButton* sender) = 0;
};
