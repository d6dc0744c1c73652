#include "Common/UI/CommonMenuHandler.h"

#include "Ruvane/MacButton.h"

#include <QMenu>

CommonMenuHandler::CommonMenuHandler() : menu_(new QMenu) {
    attach();
}

CommonMenuHandler::CommonMenuHandler(QMenu* menu, bool autoDissmiss_) : autoDissmiss(autoDissmiss_), menu_(menu) {
    attach();
}

CommonMenuHandler::~CommonMenuHandler() {
    delete menu_;
}

void CommonMenuHandler::attach() {
    QObject::connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (delegate) {
            delegate->commonMenuNeedsUpdate(*menu_);
            delegate->commonMenuWillOpen(*menu_);
        }
    });
    QObject::connect(menu_, &QMenu::hovered, this, [this](QAction* action) {
        if (delegate)
            delegate->commonMenu(*menu_, action);
    });
    QObject::connect(menu_, &QMenu::aboutToHide, this, [this] { menuDidClose(); });
}

void CommonMenuHandler::menuDidClose() {
    if (autoDissmiss) {
        if (auto* button = dynamic_cast<Ruvane::MacButton*>(currentActionView.data()))
            button->setButtonState(Ruvane::MacButtonState::normal);
        if (resetHandle)
            resetHandle(currentActionView.data());
    }
    if (delegate)
        delegate->commonMenuDidClose(*menu_);
    currentActionView = nullptr;
}
