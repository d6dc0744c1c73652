#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferCellLabel.h"

#include <QWidget>

namespace Ruvane {
class ImageView;
}

// The name column of the transfer list: the task's icon and name.
class FileTransferStatusNameCell : public QWidget {
public:
    static constexpr int kIconSide = 18;

    explicit FileTransferStatusNameCell(QWidget* parent = nullptr);

    [[nodiscard]] FileTransferCellLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] Ruvane::ImageView* iconImageView() const { return iconImageView_; }

    using QWidget::update;
    void update(const FileTransferStatusListModel& model);
    // White text on an emphasized row, black otherwise.
    void setBackgroundStyle(CellBackgroundStyle style);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FileTransferCellLabel* titleLabel_;
    Ruvane::ImageView* iconImageView_;
};
