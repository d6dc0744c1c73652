#include "Module/FileTransfer/View/NSTableViewCell/FileTransferPathCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableTextCell.h"
#include "Platform/StringFalsePositives.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/View.h"

#include <gtest/gtest.h>

namespace {

QString localized(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

TEST(FileTransferTableTextCell, ShowsTypeWordsAsTheirTexts) {
    const struct {
        std::optional<std::string> value;
        QString shown;
    } cases[] = {
        {"folder", localized("FileTrans.folder")},
        {"Folder", "Folder"},
        {"disk", QString::fromUtf8("磁盘")},
        {std::nullopt, ""},
        {"png", "png"},
    };
    FileTransferTableTextCell cell;
    cell.resize(120, 22);
    for (const auto& c : cases) {
        cell.setText(c.value);
        EXPECT_EQ(cell.titleLabel()->text(), c.shown) << c.value.value_or("<none>");
    }
}

TEST(FileTransferTableTextCell, SelectedRowOfFocusedTableShowsWhiteText) {
    FileTransferTableTextCell cell;
    cell.setBackgroundStyle(CellBackgroundStyle::emphasized);
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(Qt::white));
    cell.setBackgroundStyle(CellBackgroundStyle::normal);
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(Qt::black));
}

VELKOR_STRING_FALSE_POSITIVES_BEGIN
TEST(FileTransferTableTextCell, LongTextIsCutInTheMiddleAndNotEditable) {
    FileTransferTableTextCell cell;
    cell.resize(60, 22);
    cell.setText(std::string(200, 'a') + "END");
    const QString shown = cell.titleLabel()->displayedText();
    EXPECT_LT(shown.size(), 203);
    EXPECT_TRUE(shown.endsWith("END"));
    EXPECT_FALSE(cell.titleLabel()->isEditable());
}
VELKOR_STRING_FALSE_POSITIVES_END

TEST(FileTransferPathCell, TagNamesTheSideOfEachPath) {
    const struct {
        FileTransferListType transferType;
        bool isSend;
        bool remoteTag;
        QString path;
    } cases[] = {
        // A download's source is on the device, its target here; an upload the reverse.
        {FileTransferListType::remote, true, true, "C:\\Users\\ann\\a.txt"},
        {FileTransferListType::remote, false, false, "/home/ann/Downloads"},
        {FileTransferListType::local, true, false, "/home/ann/a.txt"},
        {FileTransferListType::local, false, true, "C:\\Users\\ann"},
    };
    for (const auto& c : cases) {
        FileTransferStatusListModel model;
        model.transferType = c.transferType;
        model.sendPath = c.isSend ? c.path.toStdString() : "other";
        model.acceptPath = c.isSend ? "other" : c.path.toStdString();
        FileTransferPathCell cell;
        cell.resize(300, 30);
        cell.configure(model, c.isSend);
        EXPECT_EQ(cell.urlLabel()->text(), c.path);
        EXPECT_EQ(cell.urlLabel()->toolTip(), c.path);
        EXPECT_EQ(cell.tabLabel()->text(), localized(c.remoteTag ? "FileTrans.remoteTab" : "FileTrans.local"));
        EXPECT_EQ(cell.tabContentView()->layer().backgroundColor,
                  c.remoteTag ? cell.remoteTabColor : cell.localTabColor);
    }
}

TEST(FileTransferPathCell, MissingPathShowsEmpty) {
    FileTransferStatusListModel model;
    FileTransferPathCell cell;
    cell.configure(model, false);
    EXPECT_TRUE(cell.urlLabel()->text().isEmpty());
    EXPECT_EQ(cell.tabLabel()->text(), localized("FileTrans.remoteTab"));
}

} // namespace
