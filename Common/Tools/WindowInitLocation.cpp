#include "Common/Tools/WindowInitLocation.h"

#include "Common/Log/Log.h"
#include "Common/Tools/WindowRecordStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

using Type = WindowInitLocationResultType;
constexpr double kTitleBar = WindowInitLocation::kTitleBarHeight;

// Numbers as the log has always shown them: the shortest exact form, whole numbers with ".0".
std::string number(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string rect(const ScreenRect& r) {
    return "(" + number(r.x) + ", " + number(r.y) + ", " + number(r.width) + ", " + number(r.height) + ")";
}

std::string size(const ScreenRect& r) {
    return "(" + number(r.width) + ", " + number(r.height) + ")";
}

void logLine(const std::string& line) {
    Log::info("getFitInitRect(input:) " + line);
}

const std::string kPrefix = "初始窗口位置与大小-计算合适过程-";

WindowInitLocationResult sameScreen(const DeviceLastWindowInfo& info, const WindowInitLocationResult& fallback) {
    const ScreenRect& w = info.windowRect;
    const ScreenRect& v = info.videoRect;
    logLine(kPrefix + "同个屏幕-窗体大小：" + rect(w) + "-内容大小：" + rect(v) + "-顶部栏高度：" + number(kTitleBar));
    // A negative size can only come from a damaged record.
    if (w.width < 0 || w.height < 0 || v.width < 0 || v.height < 0) {
        return fallback;
    }
    if (w.width == 0 && v.width == 0) {
        return fallback;
    }
    const double newWidth = w.width == 0 ? v.width : (v.width == 0 ? w.width : std::min(v.width, w.width));
    if (w.height == 0 && v.height == 0) {
        return fallback;
    }
    const double newHeight =
        w.height == 0 ? v.height : (v.height == 0 ? w.height : std::min(v.height + kTitleBar, w.height));
    const double dx = w.width - newWidth;
    const double dy = w.height - newHeight;
    logLine(kPrefix + "同个屏幕-宽高-" + number(newWidth) + "-" + number(newHeight) + "-" + number(dx) + "-" +
            number(dy));
    // Keeps the recorded top-right corner, unless the frame shrinks past its own middle.
    ScreenRect result{w.x + dx, w.y + dy, newWidth, newHeight};
    logLine(kPrefix + "同个屏幕-之前-结果-" + rect(result));
    if (w.width - 2 * dx < 0 || w.height - 2 * dy < 0) {
        result.x = w.x;
        result.y = w.y;
    }
    logLine(kPrefix + "同个屏幕-之后-结果-" + rect(result));
    return {Type::useRecommend, result, false};
}

WindowInitLocationResult otherScreen(const WindowInitLocationInput& input, const ScreenRect& screen,
                                     const WindowInitLocationResult& fallback) {
    const DeviceLastWindowInfo& info = *input.deviceLastWindowInfo;
    const ScreenRect& v = info.videoRect;
    const double screenWidth = screen.width;
    const double screenHeight = screen.height;
    const ScreenRect& defaultRect = fallback.recommendRect;
    logLine(kPrefix + "不同屏幕-窗体大小：" + rect(info.windowRect) + "-内容大小：" + rect(v) + "-渲染模式：" +
            std::to_string(input.renderMode));
    // Without a picture size there is nothing to fit; a zero-sized window must not come of it.
    if (!(v.width > 0) || !(v.height > 0)) {
        logLine(kPrefix + "不同屏幕-自适应-都不合适-结果：" + rect(defaultRect));
        return fallback;
    }
    if (input.renderMode == 1) {
        const ScreenRect result{screen.x + (screenWidth - v.width) * 0.5, screen.y + (screenHeight - v.height) * 0.5,
                                v.width, v.height};
        logLine(kPrefix + "不同屏幕-原始分辨率模式-窗体大小：" + size(v) + "-计算出结果：" + rect(result));
        return {Type::useRecommend, result, false};
    }
    const double defaultWidth = defaultRect.width;
    const double defaultHeight = defaultRect.height;
    const double fitWidth = v.width * defaultHeight / v.height;
    const double fitHeight = v.height * defaultWidth / v.width;
    logLine(kPrefix + "不同屏幕-自适应-窗体大小：" + rect(info.windowRect) + "-内容大小：" + rect(v) + "-推荐大小：" +
            rect(defaultRect) + "-内容大小：" + rect(v) + "-可变宽度：" + number(fitWidth) + "-可变高度：" +
            number(fitHeight));
    if (defaultWidth >= fitWidth) {
        const double newHeight = defaultHeight + kTitleBar;
        const ScreenRect result{screen.x + (screenWidth - fitWidth) * 0.5, screen.y + (screenHeight - newHeight) * 0.5,
                                fitWidth, newHeight};
        logLine(kPrefix + "不同屏幕-自适应-变化宽度适合-变化宽度：" + number(fitWidth) + "-对比宽度：" +
                number(defaultWidth) + "-结果：" + rect(result));
        return {Type::useRecommend, result, false};
    }
    if (defaultHeight >= fitHeight) {
        const double newHeight = fitHeight + kTitleBar;
        const ScreenRect result{screen.x + (screenWidth - defaultWidth) * 0.5,
                                screen.y + (screenHeight - newHeight) * 0.5, defaultWidth, newHeight};
        logLine(kPrefix + "不同屏幕-自适应-变化高度适合-变化高度：" + number(fitHeight) + "-对比高度：" +
                number(defaultHeight) + "-结果：" + rect(result));
        return {Type::useRecommend, result, false};
    }
    logLine(kPrefix + "不同屏幕-自适应-都不合适-结果：" + rect(defaultRect));
    return fallback;
}

} // namespace

WindowInitLocationResult WindowInitLocation::getFitInitRect(const WindowInitLocationInput& input) {
    if (!input.currentScreen) {
        const WindowInitLocationResult result{Type::useInit, {0, 0, 1500, 840}, true};
        logLine(kPrefix + "没有当前屏幕，用初始化的-结果-" + rect(result.recommendRect));
        return result;
    }
    // Placed on the current screen: a screen that does not start at the global origin (a second monitor, or one
    // taller than the primary) would otherwise get a frame partly off it.
    const ScreenRect& screen = *input.currentScreen;
    const double screenWidth = input.currentScreen->width;
    const double screenHeight = input.currentScreen->height;
    const double defaultWidth = 0.8 * screenWidth;
    const double defaultHeight = 0.8 * screenHeight + kTitleBar;
    const WindowInitLocationResult fallback{
        Type::useDefault,
        {screen.x + 0.1 * screenWidth, screen.y + (screenHeight - defaultHeight) * 0.5, defaultWidth, defaultHeight},
        false};

    if (!input.deviceId || input.deviceId->empty()) {
        logLine(kPrefix + "没有设备id，用默认的-结果-" + rect(fallback.recommendRect));
        return fallback;
    }
    if (!input.deviceLastWindowInfo) {
        logLine(kPrefix + "没有记录信息，用默认的-结果-" + rect(fallback.recommendRect));
        return fallback;
    }
    const DeviceLastWindowInfo& info = *input.deviceLastWindowInfo;
    const bool onRecordedScreen =
        !info.screenRect.isZero() && std::any_of(input.screens.begin(), input.screens.end(),
                                                 [&](const ScreenRect& screen) { return screen == info.screenRect; });
    return onRecordedScreen ? sameScreen(info, fallback) : otherScreen(input, *input.currentScreen, fallback);
}

void WindowInitLocation::store(const DeviceLastWindowInfo& info, const std::string& key) {
    if (auto bytes = info.encode()) {
        store_.setData(key, std::move(*bytes));
    }
}

std::optional<DeviceLastWindowInfo> WindowInitLocation::read(const std::string& key) const {
    const auto bytes = store_.data(key);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return DeviceLastWindowInfo::decode(*bytes);
}

void WindowInitLocation::save(const DeviceLastWindowInfo& info, const std::string& deviceId) {
    store(info, recordKey(deviceId));
}

std::optional<DeviceLastWindowInfo> WindowInitLocation::load(const std::optional<std::string>& deviceId) const {
    if (!deviceId || deviceId->empty()) {
        return std::nullopt;
    }
    return read(recordKey(*deviceId));
}

void WindowInitLocation::saveMessageCenterWindow(const DeviceLastWindowInfo& info, const std::string& id) {
    store(info, messageCenterKey(id));
}

std::optional<DeviceLastWindowInfo> WindowInitLocation::loadMessageCenterWindow(const std::string& id) const {
    return read(messageCenterKey(id));
}
