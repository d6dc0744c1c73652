#pragma once

#include <QAbstractTableModel>
#include <functional>

struct FileTransferStatusListModel;

// The transfer list's rows as Qt sees them: counted afresh from the view model's task list at every ask, never
// copied. The cells show the rows; the model gives the count and the column headers.
class FileTransferStatusTableModel final : public QAbstractTableModel {
public:
    enum Column { fileName, fileStatus, fileSize, sendPath, acceptPath, operate, columnCount_ };

    // The task rows, or nothing without a view model.
    using Rows = std::function<const std::vector<FileTransferStatusListModel>*()>;

    explicit FileTransferStatusTableModel(Rows rows, QObject* parent = nullptr);

    [[nodiscard]] static const char* identifier(int column);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Tells the table every row may have changed.
    void reload();

private:
    Rows rows_;
};
