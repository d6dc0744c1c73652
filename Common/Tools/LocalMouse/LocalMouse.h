#pragma once

#include "Common/Tools/LocalMouse/CursorType.h"
#include "Ruvane/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// One remote cursor as the session last described it.
struct LocalMouseData {
    bool isCustom = false;
    // The local standard cursor for the remote type, when isCustom is false.
    std::optional<CursorType> systemCursor;
    std::optional<std::vector<uint8_t>> imageData;
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The cursor to show over the input view: a standard shape, or an image drawn at `size` with its hot spot.
struct LocalCursor {
    std::optional<CursorType> systemCursor;
    std::vector<uint8_t> imageData;
    Ruvane::Size size;
    Ruvane::Point hotSpot;
    friend bool operator==(const LocalCursor&, const LocalCursor&) = default;
};

enum class InGameModeType { none, inGameModeByUser, exitGameModeByUser, inGameModeByAuto, exitGameModeByAuto };
[[nodiscard]] std::string_view caseName(InGameModeType type);
[[nodiscard]] constexpr bool isInGameMode(InGameModeType type) {
    return type == InGameModeType::inGameModeByUser || type == InGameModeType::inGameModeByAuto;
}

// The local pointer state of one control window: the remote cursor, whether game mode is on and who switched it,
// and the pending restores that bring game mode back (or keep it off) once an interruption is over. Main thread.
class LocalMouse final {
public:
    // Answers the pixel size of an encoded image, or nothing when it does not decode. The program installs the
    // image library's reader; without one custom cursors are not shown.
    using ImageSizeReader = std::function<std::optional<Ruvane::Size>(const std::vector<uint8_t>&)>;
    // Whether the pointer is over the input view itself (not a subview or an overlay in front of it).
    using PointerTest = std::function<bool()>;

    static void setImageSizeReader(ImageSizeReader reader);

    void reset();
    void updateGameModeType(InGameModeType type);
    [[nodiscard]] bool canInAutoMode(const PointerTest& pointerOverInputView);
    [[nodiscard]] bool canbeRestored(const PointerTest& pointerOverInputView) const;
    // The cursor for currentCursorData, or nothing (no data, an image that cannot be shown).
    [[nodiscard]] std::optional<LocalCursor> getCursorFromData() const;

    // Factor from the remote resolution to the picture as shown: sqrt of the area ratio, never below 0.5.
    [[nodiscard]] static std::optional<double> cursorScale(Ruvane::Size frame, Ruvane::Size resolution);

    Ruvane::Size currentFrameSize;
    Ruvane::Size currentResolutionSize;
    std::optional<Ruvane::Point> currentExitGameModePosition;
    bool isHideCursor = false;
    std::optional<LocalMouseData> currentCursorData;
    bool isControlWindowDidResignKey = false;
    bool needHandleControlWindowDidResignKey = false;
    bool needHandleUserUnlockGameMode = false;
    bool isControlOpenMenu = false;
    bool needHandleFloatingBallAction = false;
    bool needHandleRecordTipAction = false;
    bool needHandleInvalidRegion = false;

    [[nodiscard]] InGameModeType gameModeType() const { return gameModeType_; }
    [[nodiscard]] bool inGameMode() const { return isInGameMode(gameModeType_); }

private:
    InGameModeType gameModeType_ = InGameModeType::none;
};
