#include "Common/UI/CustomLabel.h"
#include "Module/FileTransfer/View/NSTableViewCell/CustomProgressIndicator.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferOperateCell.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferStatusCell.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/FileTransfer/StatusList/ClickSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using S = FileTransferStatusModel;
using A = FileTransferAction;

FileTransferStatusListModel task(int64_t index, S status, FileTransferListType type = FileTransferListType::local) {
    FileTransferStatusListModel row;
    row.index = index;
    row.status = std::move(status);
    row.transferType = type;
    return row;
}

TEST(FileTransferOperateCell, ShowsTheButtonsOfTheStateAndPassesTheTaskId) {
    FileTransferOperateCell cell;
    cell.resize(60, 32);
    cell.show();
    std::vector<std::pair<int64_t, A>> reports;
    cell.actionCallBack = [&](int64_t index, A action) { reports.emplace_back(index, action); };

    cell.update(task(7001, S::acceptSuccess(), FileTransferListType::remote));
    EXPECT_EQ(cell.visibleActions(), (std::vector<A>{A::open, A::delete_}));
    // The two slots sit either side of the centre.
    EXPECT_LT(cell.openButton()->geometry().right(), cell.deleteButton()->geometry().left());
    click(cell.openButton());

    cell.update(task(42, S::inProgress(0.3f)));
    EXPECT_EQ(cell.visibleActions(), (std::vector<A>{A::cancel, A::stop}));
    click(cell.stopButton());
    click(cell.cancelButton());
    EXPECT_EQ(reports, (std::vector<std::pair<int64_t, A>>{{7001, A::open}, {42, A::stop}, {42, A::cancel}}));

    cell.actionCallBack = nullptr;
    click(cell.cancelButton()); // nothing to tell
}

TEST(FileTransferStatusCell, BarIconAndTextFollowTheTask) {
    FileTransferStatusCell cell;
    cell.resize(220, 32);
    cell.show();

    auto running = task(1, S::inProgress(0.5f), FileTransferListType::remote);
    running.speed = 1572864.0f;
    running.remainingTime = 83.0;
    cell.update(running);
    EXPECT_TRUE(cell.progressIndicator()->isVisible());
    EXPECT_DOUBLE_EQ(cell.progressIndicator()->progress(), 0.5);
    EXPECT_EQ(cell.progressIndicator()->progressColor(), QColor(0x00, 0x5F, 0xB8));
    EXPECT_EQ(cell.iconName(), "icon_file_arrowgreen");
    const QString text = cell.titleLabel()->stringValue();
    EXPECT_TRUE(text.startsWith("1.5MB/s - 50% (")) << text.toStdString();
    const auto value = cell.titleLabel()->attributedStringValue();
    EXPECT_EQ(value.attributesAt(0).foregroundColor, QColor(0, 0, 0));
    EXPECT_EQ(value.attributesAt(int(text.indexOf('-'))).foregroundColor, QColor(0, 0, 0, 128));
    const int shownTop = cell.arrowImage()->y();

    // No speed any more: the text stays as it was while the bar moves on.
    running.speed.reset();
    running.status = S::inProgress(0.7f);
    cell.update(running);
    EXPECT_EQ(cell.titleLabel()->stringValue(), text);
    EXPECT_NEAR(cell.progressIndicator()->progress(), 0.7, 1e-6);

    cell.update(task(1, S::failed(std::nullopt), FileTransferListType::remote));
    EXPECT_FALSE(cell.progressIndicator()->isVisible());
    EXPECT_EQ(cell.titleLabel()->stringValue().toStdString(), LocalizedTable::text("FileTrans.transFail.receive"));
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(0xFA, 0x4B, 0x5A));
    EXPECT_EQ(cell.arrowImage()->y(), shownTop - FileTransferStatusCell::kBarShownDrop)
        << "icon and text centre again once the bar hides";

    cell.update(task(1, S::sendSuccess()));
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(0, 0, 0)) << "a reused cell turns black again";
}

} // namespace
