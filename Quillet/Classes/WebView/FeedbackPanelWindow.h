#pragma once

#include "Quillet/FeedbackWindow.h"

#include <QPointer>
#include <QWidget>

namespace Quillet {

// File panels as window-modal dialogs on the portal's window.
class FeedbackPanelWindow final : public FeedbackWindow {
public:
    explicit FeedbackPanelWindow(QWidget* window) : window_(window) {}

    void beginOpenPanel(const OpenPanelOptions& options,
                        std::function<void(std::optional<std::vector<std::filesystem::path>>)> completion) override;
    void beginSavePanel(const SavePanelOptions& options,
                        std::function<void(std::optional<std::filesystem::path>)> completion) override;

private:
    QPointer<QWidget> window_;
};

} // namespace Quillet
