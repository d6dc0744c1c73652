#pragma once

#include "Module/FileTransfer/View/NSTableViewCell/FileTransferCellLabel.h"

#include <QWidget>
#include <optional>
#include <string>

// One line of text: the date, type and size columns of a file table and the size column of the transfer list.
class FileTransferTableTextCell : public QWidget {
public:
    explicit FileTransferTableTextCell(QWidget* parent = nullptr);

    FileTransferCellLabel* titleLabel();
    // The type words "folder" and "disk" show as the folder text and the drive text.
    void setText(const std::optional<std::string>& text);
    virtual void setBackgroundStyle(CellBackgroundStyle style);

    // What the cell shows for a value of the type column.
    [[nodiscard]] static QString displayText(const std::optional<std::string>& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FileTransferCellLabel* titleLabel_ = nullptr;
};
