#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferCellLabel.h"

#include <QColor>
#include <QWidget>

namespace Ruvane {
class View;
}

// A path of the transfer list behind a small tag naming the side it lies on.
class FileTransferPathCell : public QWidget {
public:
    explicit FileTransferPathCell(QWidget* parent = nullptr);

    const QColor textColor;
    const QColor remoteTabColor;
    const QColor localTabColor;

    FileTransferCellLabel* urlLabel();
    FileTransferCellLabel* tabLabel();
    Ruvane::View* tabContentView();

    // The source path when isSend, else the target path. A download's source lies on the remote side.
    void configure(const FileTransferStatusListModel& model, bool isSend);

    // Whether the path configure shows lies on the remote side.
    [[nodiscard]] static bool showsRemoteTag(FileTransferListType transferType, bool isSend);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    FileTransferCellLabel* urlLabel_ = nullptr;
    FileTransferCellLabel* tabLabel_ = nullptr;
    Ruvane::View* tabContentView_ = nullptr;
};
