#include "Module/UIStyleSheet/UIAdaptor.h"

#include "Common/Log/Log.h"

#include <atomic>
#include <cmath>
#include <sstream>

namespace {

std::atomic<double> gMenuBarHeight{0};

std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string text(const UIAdaptor::Size& size) {
    return "(" + text(size.width) + ", " + text(size.height) + ")";
}

} // namespace

UIAdaptor::Size UIAdaptor::getCanUseScreenSize(const ScreenFacts& screen) {
    const double cached = rememberMenuBarHeight(screen);
    if (screen.safeAreaTopInset != 0) {
        const Size size{screen.frame.width, screen.frame.height - cached};
        Log::info("获取可用屏幕大小-分辨率-刘海屏-" + text(cached) + "-" + text(size));
        return size;
    }
    if (!screen.menuBarVisible) {
        Log::info("获取可用屏幕大小-分辨率-普通屏-状态栏不见-" + text(screen.frame));
        return screen.frame;
    }
    const Size size{screen.frame.width, screen.frame.height - cached};
    Log::info("获取可用屏幕大小-分辨率-普通屏-状态栏可见-" + text(cached) + "-" + text(size));
    return size;
}

int UIAdaptor::getMaxFps(double maximumFramesPerSecond) {
    const int rate = std::isfinite(maximumFramesPerSecond) ? static_cast<int>(std::lround(maximumFramesPerSecond)) : 0;
    Log::info("获取帧率-12.0以上-" + std::to_string(rate));
    if (rate > 0)
        return rate;
    Log::info("获取帧率-12.0以上-maximumFramesPerSecond无效-用30");
    return 30;
}

double UIAdaptor::titleBarHeight(const TitleBarFacts& facts) {
    if (!facts.hasMainWindow)
        return 0;
    if (facts.isHomeWindowKind)
        return 39;
    if (facts.zoomButtonSuperviewHeight)
        return *facts.zoomButtonSuperviewHeight;
    return facts.hasToolbar ? 38 : 22;
}

double UIAdaptor::rememberMenuBarHeight(const ScreenFacts& screen) {
    if (screen.menuBarHeight && *screen.menuBarHeight != 0)
        gMenuBarHeight = *screen.menuBarHeight;
    return gMenuBarHeight.load();
}

double UIAdaptor::cachedMenuBarHeight() {
    return gMenuBarHeight.load();
}

void UIAdaptor::resetForTesting() {
    gMenuBarHeight = 0;
}
