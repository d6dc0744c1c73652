#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quillet {

// What the library asks of the window its portal sits in: file panels shown as sheets on it.
class FeedbackWindow {
public:
    struct OpenPanelOptions {
        // File-name extensions without the dot.
        std::vector<std::string> allowedFileTypes;
        bool allowsMultipleSelection = false;
        std::optional<std::filesystem::path> directory;
    };
    struct SavePanelOptions {
        std::string proposedName;
        std::filesystem::path directory;
    };

    virtual ~FeedbackWindow() = default;
    // The completion gets the chosen files, or nothing when the panel was not confirmed.
    virtual void beginOpenPanel(const OpenPanelOptions& options,
                                std::function<void(std::optional<std::vector<std::filesystem::path>>)> completion) = 0;
    // The completion gets the chosen file, or nothing when the panel was not confirmed.
    virtual void beginSavePanel(const SavePanelOptions& options,
                                std::function<void(std::optional<std::filesystem::path>)> completion) = 0;
};

} // namespace Quillet
