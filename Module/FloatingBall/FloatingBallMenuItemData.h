#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Module/ControlDevice/Model/VideoSettingTypes.h"
#include "Module/FloatingBall/FloatingBallMenuTypes.h"
#include "Module/UIStyleSheet/UIAdaptor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The choice a row carries; which alternative depends on the row's action. Screen ids and scales are 32-bit,
// bitrates 64-bit like the stored configuration.
using FloatingBallMenuValue = std::variant<std::monostate, UIAdaptor::Size, std::int32_t, std::int64_t, bool,
                                           FrameQualityType, FpsType, ColorSettingType, HDRSettingType, WindowType>;

// One row of the in-session menu, shared between the list that built it, the menu item that shows it and the
// report of a choice. Images are asset names.
struct FloatingBallMenuItemData {
    FloatingBallMenuStyle type = FloatingBallMenuStyle::normal;
    std::string title;
    std::optional<std::string> subTitle;
    std::optional<std::string> image;
    std::optional<std::string> hoverImage;
    std::optional<std::string> keyEquivalent;
    // What a screen reader calls a row whose visible title is empty: its function.
    std::optional<std::string> accessibilityTitle;
    std::optional<unsigned> keyEquivalentModifierMask;
    // A named window command sent instead of a report to the menu's delegate ("toggleFullScreen:").
    std::optional<std::string> clickAction;
    std::optional<bool> isEnable;
    bool isCheck = false;
    std::optional<std::string> deviceIdentify;
    FloatingBallMenuAction action = FloatingBallMenuAction::unknow;
    FloatingBallMenuValue value;

    template <class T> [[nodiscard]] const T* valueAs() const { return std::get_if<T>(&value); }
};

using FloatingBallMenuItem = std::shared_ptr<FloatingBallMenuItemData>;
using FloatingBallMenuList = std::vector<FloatingBallMenuItem>;

// What each menu item carries: its row and the submenu rows built with it.
struct FloatingBallMenuInput {
    FloatingBallMenuItem data;
    std::optional<FloatingBallMenuList> childList;
};

// A choice reported to the control window; subActionData is what a custom row's own control reported.
struct FloatingBallMenuOutput {
    FloatingBallMenuItem baseData;
    FloatingBallMenuItem subActionData;
};

struct FloatingBallMenuConfig {
    bool isShowScreen = false;
    bool isShowResolution = false;
};
