#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/QtWindowController.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"

#include <QScreen>

namespace UIAdaptorQt {

UIAdaptor::Size getCanUseScreenSize(const QScreen* screen) {
    return UIAdaptor::getCanUseScreenSize(screenFacts(screen));
}

UIAdaptor::ScreenFacts screenFacts(const QScreen* screen) {
    UIAdaptor::ScreenFacts facts;
    if (screen)
        facts.frame = {double(screen->geometry().width()), double(screen->geometry().height())};
    // The menu bar lives inside the windows here: the screen has no bar of its own to leave room for.
    facts.menuBarVisible = false;
    return facts;
}

int getMaxFps(const QScreen* screen) {
    return UIAdaptor::getMaxFps(screen ? screen->refreshRate() : 0);
}

double titleBarHeight() {
    UIAdaptor::TitleBarFacts facts;
    auto delegate = AppDelegate::shared();
    const auto root = delegate ? delegate->windowController : nullptr;
    facts.hasMainWindow = root && root->window();
    if (facts.hasMainWindow) {
        facts.isHomeWindowKind = root->isHomeWindowControllerKind();
        if (auto* wrapped = dynamic_cast<QtWindowController*>(root.get())) {
            if (auto* start = dynamic_cast<StartWindowController*>(wrapped->controller()))
                facts.zoomButtonSuperviewHeight = start->windowButtons()->height();
        }
    }
    return UIAdaptor::titleBarHeight(facts);
}

} // namespace UIAdaptorQt
