#include "Module/ControlDevice/Model/ConnectResolution.h"

#include "Common/Log/Log.h"
#include "Proto/ConnectOptionsBuilder.h"

#include <cmath>

namespace {

std::string text(ConnectResolution::Size size) {
    return std::to_string(int64_t(size.width)) + "x" + std::to_string(int64_t(size.height));
}

} // namespace

bool ConnectResolution::isNotchScreen(const Screen& screen) {
    return screen.facts.safeAreaTopInset != 0;
}

ConnectResolution::Size ConnectResolution::getFollowLocalHopeResolution(const Screen& screen) {
    const Size usable = UIAdaptor::getCanUseScreenSize(screen.facts);
    const bool notch = isNotchScreen(screen);
    const PixelSize pixels = LocalDisplay::followedSize(screen.facts.frame.width, screen.facts.frame.height,
                                                        usable.width, usable.height, notch, screen.backingScaleFactor);
    const Size size{double(pixels.width), double(pixels.height)};
    Log::info(std::string(notch ? "获取跟随本机期望值-分辨率-刘海屏-" : "获取跟随本机期望值-分辨率-非刘海-") +
              text(size));
    return size;
}

ConnectResolution::Size ConnectResolution::getShowResolution(const Screen& screen) {
    const Size size = getFollowLocalHopeResolution(screen);
    Log::info("获取列表跟随本机显示值-分辨率-非刘海-" + text(size));
    return size;
}

std::vector<ConnectResolution::Size> ConnectResolution::getAppDataResolution(const Screen& screen) {
    const Size size = getFollowLocalHopeResolution(screen);
    Log::info("appdata-虚拟屏-分辨率列表-" + text(size));
    return {size};
}

std::optional<ConnectResolution::Size>
ConnectResolution::getSendConfigResolution(const std::optional<Size>& configSize, Size initSize,
                                           const std::optional<Screen>& screen,
                                           const std::optional<std::vector<Size>>& receiveList) {
    std::optional<Size> result;
    if (!configSize) {
        if (screen) {
            Log::info("配置-定发的分辨率-用户为空-优先以被控为主");
            return std::nullopt;
        }
    } else if (*configSize == Size{0, 0}) {
        if (screen) {
            result = getFollowLocalHopeResolution(*screen);
            Log::info("配置-定发的分辨率-跟随本机-" + text(*result));
        }
    } else if (*configSize == Size{-1, -1}) {
        if (initSize != Size{0, 0}) {
            result = initSize;
            Log::info("配置-定发的分辨率-跟随远端-" + text(initSize));
        }
    } else if (receiveList) {
        for (const Size& offered : *receiveList) {
            if (offered.width == configSize->width && offered.height == configSize->height) {
                result = *configSize;
                Log::info("配置-定发的分辨率-用户自选-" + text(*result));
                break;
            }
        }
    }
    if (!result)
        Log::info("配置-定发的分辨率-没有结果");
    return result;
}

bool ConnectResolution::isValidResolution(Size size, const Screen& screen) {
    if (isNotchScreen(screen)) {
        Log::info("收到屏幕数据-分辨率-刘海屏-不过滤-" + text(size));
        return true;
    }
    const double scale = screen.backingScaleFactor;
    const double width = screen.facts.frame.width * scale;
    const double height = screen.facts.frame.height * scale - UIAdaptor::cachedMenuBarHeight() * scale;
    if (std::trunc(size.width) == width && std::trunc(size.height) == height) {
        Log::info("收到屏幕数据-分辨率-普通屏-要过滤-" + text(size));
        return false;
    }
    Log::info("收到屏幕数据-分辨率-普通屏-不过滤-" + text(size));
    return true;
}

ConnectResolution::Size ConnectResolution::getVirtualScreenInitSize(const std::optional<Size>& size,
                                                                    UserResolutionType type,
                                                                    const std::optional<Screen>& screen) {
    auto defaultSize = [&] {
        if (!screen)
            return Size{0, 0};
        const Size followed = getFollowLocalHopeResolution(*screen);
        Log::info("appdata-虚拟屏-获取初始化大小-默认大小-" + text(followed));
        return followed;
    };
    switch (type) {
    case UserResolutionType::useCustom:
        if (size) {
            Log::info("appdata-虚拟屏-获取初始化大小-用户选了-" + text(*size));
            return *size;
        }
        Log::info("appdata-虚拟屏-获取初始化大小-用户没选-");
        return defaultSize();
    case UserResolutionType::useFollowControled:
        Log::info("appdata-虚拟屏-获取初始化大小-用户选了-跟随远端");
        return {0, 0};
    case UserResolutionType::useFollowLocal: {
        const Size followed = screen ? getFollowLocalHopeResolution(*screen) : Size{0, 0};
        Log::info("appdata-虚拟屏-获取初始化大小-跟随本机-" + text(followed));
        return followed;
    }
    case UserResolutionType::noUse:
        break;
    }
    Log::info("appdata-虚拟屏-获取初始化大小-用户没选-");
    return defaultSize();
}
