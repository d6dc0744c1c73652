#include "Module/FileTransfer/View/FileTransferStatusTableModel.h"

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Resources/LocalizedTable.h"

namespace {

struct ColumnInfo {
    const char* identifier;
    const char* headerKey;
};

constexpr ColumnInfo kColumns[] = {
    {"fileName", "FileTrans.fileName"}, {"fileStatus", "FileTrans.fileStatus"}, {"fileSize", "FileTrans.fileSize"},
    {"sendPath", "FileTrans.sendPath"}, {"acceptPath", "FileTrans.acceptPath"}, {"operate", "FileTrans.operate"},
};

} // namespace

FileTransferStatusTableModel::FileTransferStatusTableModel(Rows rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)) {}

const char* FileTransferStatusTableModel::identifier(int column) {
    return column >= 0 && column < columnCount_ ? kColumns[column].identifier : "";
}

int FileTransferStatusTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    const auto* rows = rows_ ? rows_() : nullptr;
    return rows ? static_cast<int>(rows->size()) : 0;
}

int FileTransferStatusTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant FileTransferStatusTableModel::data(const QModelIndex&, int) const {
    return {};
}

QVariant FileTransferStatusTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount_)
        return {};
    return QString::fromStdString(LocalizedTable::text(kColumns[section].headerKey));
}

void FileTransferStatusTableModel::reload() {
    beginResetModel();
    endResetModel();
}
