#include "Common/UI/StandardWindowButtonView.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"

#include <QScreen>

namespace UIAdaptorQt {

namespace {

MainWindowSource& mainWindowSource() {
    static MainWindowSource source;
    return source;
}

} // namespace

void setMainWindowSource(MainWindowSource source) {
    mainWindowSource() = std::move(source);
}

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
    const MainWindow main = mainWindowSource() ? mainWindowSource()() : MainWindow{};
    UIAdaptor::TitleBarFacts facts;
    facts.hasMainWindow = main.exists;
    if (facts.hasMainWindow) {
        facts.isHomeWindowKind = main.isHomeWindowKind;
        if (auto* start = dynamic_cast<StartWindowController*>(main.controller))
            facts.zoomButtonSuperviewHeight = start->windowButtons()->height();
    }
    return UIAdaptor::titleBarHeight(facts);
}

} // namespace UIAdaptorQt
