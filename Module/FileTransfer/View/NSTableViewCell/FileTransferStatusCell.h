#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Ruvane/View.h"

#include <cstdint>
#include <optional>
#include <string>

class CustomLabel;
class CustomProgressIndicator;
namespace Ruvane {
class ImageView;
}

// The state column of the transfer list: a progress bar over a direction or state icon and a text.
class FileTransferStatusCell : public Ruvane::View {
public:
    static constexpr int kBarWidth = 210;
    static constexpr int kBarHeight = 4;
    static constexpr int kBarTop = 6;
    static constexpr int kIconSide = 16;
    static constexpr int kLabelHeight = 16;
    // How much lower icon and text sit while the bar shows.
    static constexpr int kBarShownDrop = 4;

    explicit FileTransferStatusCell(QWidget* parent = nullptr);

    [[nodiscard]] CustomProgressIndicator* progressIndicator() const { return progressIndicator_; }
    [[nodiscard]] Ruvane::ImageView* arrowImage() const { return arrowImage_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    // The asset name the icon shows.
    [[nodiscard]] const std::string& iconName() const { return iconName_; }

    using QWidget::update;
    void update(const FileTransferStatusListModel& model);
    void layoutSubviews() override;

protected:
    bool event(QEvent* event) override;

private:
    CustomProgressIndicator* progressIndicator_;
    Ruvane::ImageView* arrowImage_;
    CustomLabel* titleLabel_;
    std::string iconName_;
    // The text is shown whole on hover only once the column cuts it; a failure's reason always.
    bool toolTipWhenCut_ = false;
    // The task whose bar this cell shows; a reused cell starts another task's bar empty.
    std::optional<int64_t> shownTask_;
};
