#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The rows of a file table as Qt sees them: the view model's list of the side, read afresh at every call.
class FileTransferTableModel final : public QAbstractTableModel {
public:
    // The list, or nothing once the view model is gone.
    using Source = std::function<const std::vector<FileTransferModel>*()>;

    static constexpr int kColumnCount = 4;

    explicit FileTransferTableModel(Source source, QObject* parent = nullptr);

    // The column's identifier, which is also its sort key.
    [[nodiscard]] static const char* identifier(int column);
    [[nodiscard]] static int columnOfIdentifier(std::string_view identifier);

    // Tells the views that the whole list may have changed.
    void reload();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Source source_;
};
