#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferAction.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Ruvane/View.h"

#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

namespace Ruvane {
class MacButton;
}

// The row buttons of the transfer list: one slot for open, start, stop or retry left of the centre and one for
// cancel or delete right of it. A button reports the task id the cell shows, never the table row.
class FileTransferOperateCell : public Ruvane::View {
public:
    static constexpr QSize buttonSize{28, 22};

    explicit FileTransferOperateCell(QWidget* parent = nullptr);

    std::function<void(int64_t index, FileTransferAction action)> actionCallBack;
    [[nodiscard]] int64_t currentIndex() const { return currentIndex_; }

    [[nodiscard]] Ruvane::MacButton* openButton();
    [[nodiscard]] Ruvane::MacButton* deleteButton();
    [[nodiscard]] Ruvane::MacButton* cancelButton();
    [[nodiscard]] Ruvane::MacButton* retryButton();
    [[nodiscard]] Ruvane::MacButton* startButton();
    [[nodiscard]] Ruvane::MacButton* stopButton();
    [[nodiscard]] Ruvane::MacButton* button(FileTransferAction action);
    // The actions whose buttons show, in the order of the button fields.
    [[nodiscard]] std::vector<FileTransferAction> visibleActions();

    using QWidget::update;
    void update(const FileTransferStatusListModel& model);
    void layoutSubviews() override;

private:
    void send(FileTransferAction action);

    int64_t currentIndex_ = 0;
    // By FileTransferAction; made on first use.
    Ruvane::MacButton* buttons_[6] = {};
    QWidget* centerYPaddingView_;
};
