#include "Module/FileTransfer/View/FileTransferTableModel.h"

#include "Module/FileTransfer/View/FileTransferTableSorting.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Resources/LocalizedTable.h"

#include <array>

namespace {

struct Column {
    std::string_view identifier;
    const char* titleKey;
};

constexpr std::array<Column, FileTransferTableModel::kColumnCount> kColumns = {{
    {FileTransferTableSorting::kFileName, "FileTrans.fileName"},
    {FileTransferTableSorting::kModificationDate, "FileTrans.modificationDate"},
    {FileTransferTableSorting::kFileType, "FileTrans.fileType"},
    {FileTransferTableSorting::kFileSize, "FileTrans.fileSize"},
}};

QString qt(const std::optional<std::string>& text) {
    return QString::fromStdString(text.value_or(""));
}

} // namespace

FileTransferTableModel::FileTransferTableModel(Source source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

const char* FileTransferTableModel::identifier(int column) {
    if (column < 0 || column >= kColumnCount)
        return "";
    return kColumns[size_t(column)].identifier.data();
}

int FileTransferTableModel::columnOfIdentifier(std::string_view identifier) {
    for (size_t at = 0; at < kColumns.size(); ++at)
        if (kColumns[at].identifier == identifier)
            return int(at);
    return -1;
}

void FileTransferTableModel::reload() {
    beginResetModel();
    endResetModel();
}

int FileTransferTableModel::rowCount(const QModelIndex& parent) const {
    const auto* rows = parent.isValid() ? nullptr : source_();
    return rows ? int(rows->size()) : 0;
}

int FileTransferTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileTransferTableModel::data(const QModelIndex& index, int role) const {
    const auto* rows = source_();
    if (!rows || !index.isValid() || index.row() >= int(rows->size()))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    // The cells draw the rows; these texts serve typing to select and accessibility.
    const FileTransferModel& row = (*rows)[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return QString::fromStdString(row.name);
    case 1:
        return qt(row.time);
    case 2:
        return FileTransferTableTextCell::displayText(row.type);
    case 3:
        return qt(row.sizeDes);
    default:
        return {};
    }
}

QVariant FileTransferTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromStdString(LocalizedTable::text(kColumns[size_t(section)].titleKey));
}
