#pragma once

#include <optional>

namespace Ruvane {

// The state set of a MacButton. Every per-state setter is addressed by one.
struct MacButtonState {
    unsigned rawValue = 0;

    static const MacButtonState normal;
    static const MacButtonState active;
    static const MacButtonState disable;
    static const MacButtonState selected;
    static const MacButtonState hover;

    [[nodiscard]] constexpr bool contains(MacButtonState other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr void insert(MacButtonState other) { rawValue |= other.rawValue; }
    constexpr void remove(MacButtonState other) { rawValue &= ~other.rawValue; }
    constexpr MacButtonState operator|(MacButtonState other) const { return {rawValue | other.rawValue}; }
    friend constexpr bool operator==(MacButtonState, MacButtonState) = default;
};
inline constexpr MacButtonState MacButtonState::normal{1};
inline constexpr MacButtonState MacButtonState::active{2};
inline constexpr MacButtonState MacButtonState::disable{4};
inline constexpr MacButtonState MacButtonState::selected{8};
inline constexpr MacButtonState MacButtonState::hover{16};

// The mouse events a target-action pair listens to.
struct MacButtonEvent {
    unsigned rawValue = 0;

    static const MacButtonEvent touchDown;
    static const MacButtonEvent doubleClick;
    static const MacButtonEvent mouseEnter;
    static const MacButtonEvent mouseExit;
    static const MacButtonEvent touchUpInside;
    static const MacButtonEvent touchUpOutside;

    [[nodiscard]] constexpr bool contains(MacButtonEvent other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr MacButtonEvent operator|(MacButtonEvent other) const { return {rawValue | other.rawValue}; }
    friend constexpr bool operator==(MacButtonEvent, MacButtonEvent) = default;
};
inline constexpr MacButtonEvent MacButtonEvent::touchDown{1};
inline constexpr MacButtonEvent MacButtonEvent::doubleClick{2};
inline constexpr MacButtonEvent MacButtonEvent::mouseEnter{4};
inline constexpr MacButtonEvent MacButtonEvent::mouseExit{8};
inline constexpr MacButtonEvent MacButtonEvent::touchUpInside{16};
inline constexpr MacButtonEvent MacButtonEvent::touchUpOutside{32};

// The seven appearance variants a button stores values for.
enum class MacButtonVariant { hover, selectedHover, active, selectedActive, normal, selected, disable };
inline constexpr int kMacButtonVariantCount = 7;

// The variant a per-state setter writes: the first rule that matches, none when the state names no variant.
[[nodiscard]] constexpr std::optional<MacButtonVariant> variantForSetter(MacButtonState state) {
    using S = MacButtonState;
    if (state.contains(S::normal))
        return MacButtonVariant::normal;
    if (state.contains(S::selected) && state.contains(S::active))
        return MacButtonVariant::selectedActive;
    if (state.contains(S::selected) && state.contains(S::hover))
        return MacButtonVariant::selectedHover;
    if (state.contains(S::selected))
        return MacButtonVariant::selected;
    if (state.contains(S::active))
        return MacButtonVariant::active;
    if (state.contains(S::hover))
        return MacButtonVariant::hover;
    if (state.contains(S::disable))
        return MacButtonVariant::disable;
    return std::nullopt;
}

// The variant shown for the current state: pressing wins over hovering, a selected button never shows the plain
// pressed or hover look, and a disabled one always shows the disabled look. None when neither normal nor
// selected is in the set.
[[nodiscard]] constexpr std::optional<MacButtonVariant> appearanceVariant(bool enabled, MacButtonState state) {
    using S = MacButtonState;
    if (!enabled)
        return MacButtonVariant::disable;
    if (state.contains(S::normal)) {
        if (state.contains(S::active))
            return MacButtonVariant::active;
        if (state.contains(S::hover))
            return MacButtonVariant::hover;
        return MacButtonVariant::normal;
    }
    if (state.contains(S::selected)) {
        if (state.contains(S::active))
            return MacButtonVariant::selectedActive;
        if (state.contains(S::hover))
            return MacButtonVariant::selectedHover;
        return MacButtonVariant::selected;
    }
    return std::nullopt;
}

} // namespace Ruvane
