#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferAction.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which of the transfer list's four bulk buttons have something to act on.
struct FileTransferBulkFlags {
    bool startAll = false;
    bool stopAll = false;
    bool cancelAll = false;
    bool removeDone = false;
    friend bool operator==(const FileTransferBulkFlags&, const FileTransferBulkFlags&) = default;
};

// What the status cell of one task row shows.
struct FileTransferStatusLook {
    enum class BarColor { unchanged, running, paused };
    enum class TextStyle {
        // Black, the whole text.
        plain,
        // The speed part black, the rest from `dimFrom` on black at half opacity.
        progress,
        // Black at half opacity, the whole text.
        dimmed,
        // The failure red.
        failure,
    };

    bool barShown = false;
    // The bar's new value; nothing leaves it where it was.
    std::optional<double> barValue;
    BarColor barColor = BarColor::unchanged;
    std::string icon;
    // Nothing keeps the label's text as it was.
    std::optional<std::string> text;
    TextStyle style = TextStyle::plain;
    // Where the dimmed part of a progress text starts (bytes).
    std::size_t dimFrom = 0;

    friend bool operator==(const FileTransferStatusLook&, const FileTransferStatusLook&) = default;
};

// The texts, icons, buttons and flags of the transfer list, from the task rows alone.
class FileTransferStatusPresentation final {
public:
    FileTransferStatusPresentation() = delete;

    [[nodiscard]] static FileTransferBulkFlags bulkFlags(const std::vector<FileTransferStatusListModel>& rows);
    // The row buttons of a state, open/start/stop/retry slot first.
    [[nodiscard]] static std::vector<FileTransferAction> operateButtons(FileTransferStatusModel::Case state);
    [[nodiscard]] static FileTransferStatusLook statusLook(const FileTransferStatusListModel& row);
    // "--" for no size or 0.
    [[nodiscard]] static std::string sizeText(const std::optional<int64_t>& size);
    // Hours, minutes and seconds, each at least two digits; "00:00:00" for a time that cannot be shown.
    [[nodiscard]] static std::string timeText(double seconds);
    // "1.5MB/s - 50% (Remaining 00:01:23)"; nothing without a speed or a time left.
    [[nodiscard]] static std::optional<std::string> progressText(const std::optional<float>& speed,
                                                                 const std::optional<double>& remainingTime,
                                                                 double progress, std::size_t* dimFrom = nullptr);
    [[nodiscard]] static std::string pausedText(double progress);
};
