#pragma once

#include "Common/UI/BaseView.h"

#include <functional>
#include <memory>

class FileTransferCustomTableView;
class FileTransferStatusTableModel;
class FileTransferViewModel;

// The transfer list of a file-transfer window: one row a task of the view model, read afresh at every reload.
// Row buttons go to the view model by task id; after each reload the owner learns which bulk buttons apply.
class FileTransferStatusList : public BaseView {
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kMinimumColumnWidth = 60;

    explicit FileTransferStatusList(QWidget* parent = nullptr);
    ~FileTransferStatusList() override;

    [[nodiscard]] FileTransferCustomTableView* tableView() const { return tableView_; }
    [[nodiscard]] FileTransferStatusTableModel* tableModel() const { return model_; }

    // Start all, stop all, cancel all, remove done.
    std::function<void(bool startAll, bool stopAll, bool cancelAll, bool removeDone)> refreshButton;
    std::weak_ptr<FileTransferViewModel> viewModel;

    void refreshList();
    // The cell of a row and column, filled; nothing without a view model or for a row or column that is not there.
    [[nodiscard]] QWidget* viewFor(int row, int column);

    void layoutSubviews() override;

private:
    template <class Cell> Cell* dequeue(const char* identifier);

    FileTransferCustomTableView* tableView_;
    FileTransferStatusTableModel* model_;
};
