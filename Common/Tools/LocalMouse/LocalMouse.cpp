#include "Common/Tools/LocalMouse/LocalMouse.h"

#include "Common/Log/Log.h"
#include "Proto/RemoteCursor.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

LocalMouse::ImageSizeReader& imageSizeReader() {
    static LocalMouse::ImageSizeReader reader;
    return reader;
}

template <class... Parts> std::string text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

std::string sizeText(Ruvane::Size size) {
    return text("(", size.width, ", ", size.height, ")");
}

constexpr std::string_view kAutoPrefix = "控制页-鼠标-LocalMouse-自动生效-";

} // namespace

std::string_view caseName(InGameModeType type) {
    switch (type) {
    case InGameModeType::none:
        return "none";
    case InGameModeType::inGameModeByUser:
        return "inGameModeByUser";
    case InGameModeType::exitGameModeByUser:
        return "exitGameModeByUser";
    case InGameModeType::inGameModeByAuto:
        return "inGameModeByAuto";
    case InGameModeType::exitGameModeByAuto:
        return "exitGameModeByAuto";
    }
    return "none";
}

void LocalMouse::setImageSizeReader(ImageSizeReader reader) {
    imageSizeReader() = std::move(reader);
}

void LocalMouse::reset() {
    gameModeType_ = InGameModeType::none;
    isHideCursor = false;
    currentCursorData.reset();
    isControlWindowDidResignKey = false;
    needHandleControlWindowDidResignKey = false;
    needHandleUserUnlockGameMode = false;
    isControlOpenMenu = false;
    needHandleFloatingBallAction = false;
}

void LocalMouse::updateGameModeType(InGameModeType type) {
    Log::verbose(std::string("控制页-鼠标-LocalMouse-更新状态-type-") + std::string(caseName(type)));
    gameModeType_ = type;
}

bool LocalMouse::canInAutoMode(const PointerTest& pointerOverInputView) {
    auto log = [](std::string_view text) { Log::verbose(std::string(kAutoPrefix) + std::string(text)); };
    if (needHandleControlWindowDidResignKey) {
        log("需要等待处理完窗口失焦");
        return false;
    }
    if (needHandleUserUnlockGameMode) {
        log("需要等待处理完解锁游戏模式");
        return false;
    }
    if (needHandleFloatingBallAction) {
        log("需要等待处理完悬浮球交互");
        return false;
    }
    if (isControlWindowDidResignKey || gameModeType_ == InGameModeType::inGameModeByUser || isControlOpenMenu) {
        log("不可进入自动模式");
        return false;
    }
    log("满足窗口内、没有主动进入游戏模式");
    if (pointerOverInputView && pointerOverInputView()) {
        log("可以进入自动模式");
        return true;
    }
    needHandleInvalidRegion = true;
    log("不满足在触控上");
    log("不可进入自动模式");
    return false;
}

bool LocalMouse::canbeRestored(const PointerTest& pointerOverInputView) const {
    if (pointerOverInputView && pointerOverInputView() && !isControlOpenMenu) {
        Log::verbose("控制页-鼠标-LocalMouse-恢复判断-可以触发恢复");
        return true;
    }
    Log::verbose("控制页-鼠标-LocalMouse-恢复判断-不可触发恢复");
    return false;
}

std::optional<double> LocalMouse::cursorScale(Ruvane::Size frame, Ruvane::Size resolution) {
    if (frame == Ruvane::Size{} || resolution == Ruvane::Size{})
        return std::nullopt;
    const double area = resolution.width * resolution.height;
    if (area == 0)
        return std::nullopt;
    double factor = std::sqrt(frame.width * frame.height / area);
    if (!std::isfinite(factor))
        return std::nullopt;
    Log::verbose(text("控制页-鼠标-换算大小-开方值-", factor));
    if (factor < 0.5) {
        Log::verbose("控制页-鼠标-换算大小-开方值少于0.5");
        factor = 0.5;
    }
    return factor;
}

std::optional<LocalCursor> LocalMouse::getCursorFromData() const {
    if (!currentCursorData)
        return std::nullopt;
    const LocalMouseData& data = *currentCursorData;
    if (!data.isCustom) {
        if (!data.systemCursor)
            return std::nullopt;
        return LocalCursor{data.systemCursor, {}, {}, {}};
    }

    // Images beyond the protocol's limits are never handed to the decoder.
    if (!data.imageData || data.imageData->empty() || data.imageData->size() > RemoteCursor::kMaxImageBytes ||
        !imageSizeReader())
        return std::nullopt;
    auto imageSize = imageSizeReader()(*data.imageData);
    if (!imageSize || imageSize->width <= 0 || imageSize->height <= 0 ||
        imageSize->width > RemoteCursor::kMaxImageSide || imageSize->height > RemoteCursor::kMaxImageSide)
        return std::nullopt;

    // A stated side of 0 gives no place to measure the hot spot against: the image's own size stands in.
    Ruvane::Size reference{static_cast<double>(data.width), static_cast<double>(data.height)};
    if (data.width <= 0 || data.height <= 0)
        reference = *imageSize;
    Ruvane::Size target = reference;
    Log::verbose("控制页-鼠标-换算大小-原始大小-" + sizeText(target));
    if (currentFrameSize != Ruvane::Size{} && currentResolutionSize != Ruvane::Size{})
        Log::verbose("控制页-鼠标-换算大小-两个分辨率都有效-" + sizeText(currentFrameSize) + "-" +
                     sizeText(currentResolutionSize));
    if (auto factor = cursorScale(currentFrameSize, currentResolutionSize))
        target = {target.width * *factor, target.height * *factor};
    Log::verbose("控制页-鼠标-换算大小-" + sizeText(target));
    // The image keeps its proportions: scaled by the larger side's ratio, it fills the target.
    const double ratio = std::max(target.width / imageSize->width, target.height / imageSize->height);
    const Ruvane::Size scaled{imageSize->width * ratio, imageSize->height * ratio};

    auto hot = [](double side, int32_t position, double referenceSide) {
        double value = std::ceil(side * position / referenceSide);
        return std::clamp(value, 0.0, std::max(0.0, std::ceil(side) - 1));
    };
    Ruvane::Point hotSpot{hot(scaled.width, data.posX, reference.width),
                          hot(scaled.height, data.posY, reference.height)};
    Log::verbose(text("控制页-鼠标-热点数据-入参-posX:", data.posX, "-posY:", data.posY, "-width:", data.width,
                      "-height:", data.height));
    Log::verbose("控制页-鼠标-热点数据-新点-imageSize:" + sizeText(target) + "-scaleImageSize:" + sizeText(scaled) +
                 text("-newPoint:", hotSpot.x, ",", hotSpot.y));
    return LocalCursor{std::nullopt, *data.imageData, scaled, hotSpot};
}
