// A row of the all-devices page on Qt: this computer's "Local" tag.

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Module/DeviceList/DeviceListCellModel.h"
#include "Module/DeviceList/View/DeviceListCell.h"
#include "Ruvane/TextLayout.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The tag is as tall as its text and holds it flush, so the text sits in the middle of the tag, beside the name.
TEST(DeviceListCell, TheLocalTagHoldsItsTextInItsMiddle) {
    DeviceListCell cell;
    auto model = std::make_shared<DeviceListCellModel>();
    model->deviceData = std::make_shared<DeviceModel>();
    model->deviceData->alias = "This Mac";
    model->deviceData->platform = 4;
    model->deviceData->isCurrent = true;
    cell.configure(model);
    cell.resize(600, 64);
    cell.show();
    QApplication::processEvents();

    auto* tag = cell.tagBgView();
    auto* label = cell.tagLabel();
    ASSERT_TRUE(tag->isVisible());
    EXPECT_EQ(label->geometry().top(), 0);
    EXPECT_EQ(label->height(), tag->height());
    EXPECT_EQ(tag->height(), label->heightForWidth(label->width())) << "no room under the text";
    const QWidget* name = cell.nameLabel();
    const int nameMiddle = name->mapTo(&cell, name->rect().center()).y();
    const int tagMiddle = tag->mapTo(&cell, tag->rect().center()).y();
    EXPECT_LE(std::abs(nameMiddle - tagMiddle), 1);
}

// The name's box is measured to its text: the whole name shows, without an ellipsis; one too long for the row is
// cut at its tail.
TEST(DeviceListCell, ANameThatFitsShowsWholeAndALongOneEndsInAnEllipsis) {
    const std::vector<std::string> names = {"Studio PC", "Travel Laptop", "Living Room TV", std::string(60, 'W')};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        DeviceListCell cell;
        auto model = std::make_shared<DeviceListCellModel>();
        model->deviceData = std::make_shared<DeviceModel>();
        model->deviceData->alias = name;
        model->deviceData->platform = 1;
        cell.configure(model);
        cell.resize(600, 64);
        CustomLabel* label = cell.nameLabel();
        const Ruvane::TextLayout shown(label->attributedStringValue(), label->layoutOptions(label->textWidth()));
        if (name.size() < 60)
            EXPECT_EQ(shown.text(), QString::fromStdString(name));
        else
            EXPECT_TRUE(shown.text().endsWith(QChar(0x2026)));
    }
}

} // namespace
