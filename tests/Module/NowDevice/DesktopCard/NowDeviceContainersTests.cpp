// The device page's row base and plain containers: a row's own views are built whichever way it is made, and the
// scroll container's document view follows its edges.

#include "Common/UI/BaseView.h"
#include "Module/NowDevice/View/Container/NowDeviceMessageView.h"
#include "Module/NowDevice/View/Container/NowDeviceScrollView.h"
#include "Module/NowDevice/View/NowDeviceTableCell.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanFailCell.h"
#include "Ruvane/MacButton.h"

#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LabelRow final : public NowDeviceTableCell {
public:
    QLabel* label = nullptr;
    int builds = 0;

protected:
    void setupViews() override {
        ++builds;
        label = new QLabel(QStringLiteral("row"), this);
    }

private:
    friend class NowDeviceTableCell;
    explicit LabelRow(QWidget* parent = nullptr) : NowDeviceTableCell(parent) {}
};

TEST(NowDeviceTableCell, ASubclassBuildsItsViewsOnceWhenMade) {
    QWidget parent;
    auto* row = NowDeviceTableCell::make<LabelRow>(&parent);
    EXPECT_EQ(row->parentWidget(), &parent);
    EXPECT_EQ(row->builds, 1);
    ASSERT_NE(row->label, nullptr);
    EXPECT_EQ(row->label->parentWidget(), row);
    EXPECT_TRUE(row->delegate.expired());

    // The failure notice is such a row: its views exist as soon as it is made, with or without a parent.
    const std::unique_ptr<NowDeviceWakeOnLanFailCell> notice(NowDeviceTableCell::make<NowDeviceWakeOnLanFailCell>());
    EXPECT_NE(notice->closeButton(), nullptr);
    EXPECT_NE(notice->titleLabel(), nullptr);
}

TEST(NowDeviceScrollView, StartsEmptyAndItsDocumentViewFollowsItsEdges) {
    NowDeviceScrollView scroll;
    EXPECT_FALSE(scroll.dataSource);
    EXPECT_FALSE(scroll.cells);
    ASSERT_NE(scroll.mainCotentView(), nullptr);
    EXPECT_EQ(scroll.widget(), scroll.mainCotentView());
    EXPECT_EQ(scroll.mainCotentView()->layer().backgroundColor, QColor(Qt::transparent));
    EXPECT_FALSE(scroll.viewport()->autoFillBackground());

    for (const QSize size : {QSize(680, 400), QSize(300, 900)}) {
        scroll.resize(size);
        scroll.show();
        EXPECT_EQ(scroll.mainCotentView()->size(), scroll.viewport()->size()) << size.width();
    }

    // Items point at their cells without owning them.
    auto* cell = new NowDeviceScrollCellView(scroll.mainCotentView());
    auto item = std::make_shared<NowDeviceScrollItem>(NowDeviceScrollItem{2, NowDeviceCellType::Kind::wallPaper, cell});
    scroll.cells = std::vector{item};
    delete cell;
    EXPECT_EQ(item->cell, nullptr);
    EXPECT_EQ(item->type, NowDeviceCellType(NowDeviceCellType::Kind::wallPaper));

    NowDeviceMessageView message(&scroll);
    EXPECT_EQ(message.parentWidget(), &scroll);
}

} // namespace
