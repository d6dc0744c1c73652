#pragma once

#include <optional>

// The height of the transfer-list box of a file-transfer window: a share of the main view's height, which follows
// later resizes, or a fixed height, which stays until the next accepted drag or restore.
struct FileTransferStatusListHeight {
    static constexpr double kMinListHeight = 151;
    // The box stays taller than this after a drag and is raised to it on a resize.
    static constexpr double kLowest = kMinListHeight + 33;
    // The panes above keep at least this much of the view, with the minimum height.
    static constexpr double kPanesReserve = 135;
    static constexpr double kDefaultRatio = 0.44;

    enum class Kind { proportion, fixed };
    Kind kind = Kind::proportion;
    double value = kDefaultRatio;

    [[nodiscard]] double resolve(double viewHeight) const {
        return kind == Kind::proportion ? value * viewHeight : value;
    }
    friend bool operator==(const FileTransferStatusListHeight&, const FileTransferStatusListHeight&) = default;

    [[nodiscard]] static FileTransferStatusListHeight proportion(double ratio) { return {Kind::proportion, ratio}; }
    [[nodiscard]] static FileTransferStatusListHeight fixed(double height) { return {Kind::fixed, height}; }

    // The stored share of the device, else the default.
    [[nodiscard]] static FileTransferStatusListHeight restored(std::optional<double> storedRatio) {
        return proportion(storedRatio.value_or(kDefaultRatio));
    }
    // A drag by dy points upward from a box `height` high in a view `viewHeight` high; nothing when it would
    // leave the box too low or the panes too short, and then the drag's distance keeps adding up.
    [[nodiscard]] static std::optional<FileTransferStatusListHeight> afterDrag(double height, double dy,
                                                                               double viewHeight) {
        const double wanted = height + dy;
        if (wanted <= kLowest || viewHeight <= kMinListHeight + wanted + kPanesReserve || viewHeight <= 0)
            return std::nullopt;
        return proportion(wanted / viewHeight);
    }
    // After the window changed size: nothing when the box still fits.
    [[nodiscard]] static std::optional<FileTransferStatusListHeight> afterResize(double height, double viewHeight) {
        if (height < kLowest)
            return fixed(kLowest);
        if (viewHeight <= kMinListHeight + height + kPanesReserve)
            return fixed(viewHeight - kPanesReserve - kMinListHeight);
        return std::nullopt;
    }
};
