// The current-device page of the old home window: adding applications to its quick-start list through the
// add-applications sheet, and reordering them in the manager by a real drag.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/CommonMainButton.h"
#include "Module/AddApp/ViewController/AddAppViewController.h"
#include "Module/ManageApp/View/ManageAppTableView.h"
#include "Module/ManageApp/View/ManageAppTableViewCell.h"
#include "Module/ManageApp/ViewController/ManageAppViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/ApplicationLauncherUi/ApplicationLauncherUiFixture.h"

#include <QScrollArea>

namespace {

class NowDeviceSheetsTest : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first-use notice before the add sheet was confirmed earlier.
        KeyValueStorageManager::shared().showGuideForFirstPinApp.set(true);
    }
    void closeWindows() override {
        if (controller) {
            if (auto page = nowPage())
                page->clearPopups();
            if (controller->contentVC()->homeConnectViewModel())
                controller->contentVC()->homeConnectViewModel()->closeAll();
        }
        controller.reset();
    }

    // The program's old home window, showing the demo desktop.
    void assemble() {
        controller = std::make_unique<SplitHomeWindowController>();
        controller->window()->move(0, 0);
        controller->window()->show();
        ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
        ASSERT_TRUE(waitFor(
            [&] { return controller->contentVC()->homeConnectionState() == SpiltHomeConnectionState::normal; }));
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->deviceInfo()->deviceID == kHomeDevice;
        }));
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        return std::dynamic_pointer_cast<NowDeviceController>(controller->contentVC()->contentItem());
    }
    [[nodiscard]] NowDeviceAppListView& quickStart() const { return *nowPage()->appListView(); }
    // The names of the quick-start tiles, the plus tile left out.
    [[nodiscard]] std::vector<std::string> quickStartNames() const {
        std::vector<std::string> names;
        for (const auto& item : quickStart().dataSource()) {
            if (item && !NowDeviceAppListModel::isLocalPlusModel(*item))
                names.push_back(item->name.value_or(""));
        }
        return names;
    }
    template <class Sheet> [[nodiscard]] std::shared_ptr<Sheet> sheet() const {
        for (const auto& presented : controller->contentVC()->presentedViewControllers()) {
            if (auto found = std::dynamic_pointer_cast<Sheet>(presented))
                return found;
        }
        return nullptr;
    }

    std::unique_ptr<SplitHomeWindowController> controller;
};

TEST_F(NowDeviceSheetsTest, TwoApplicationsTickedInTheAddSheetJoinTheQuickStartList) {
    unpinOnService({"d-1007", "d-1008"});
    assemble();
    ASSERT_TRUE(waitFor([&] { return quickStartNames().size() == 4; }));
    EXPECT_THAT(quickStartNames(),
                testing::ElementsAre("Photo Editor", "Code Studio", "图片查看器", "Éditeur de texte"));
    XvfbApplication::settle(300);
    screenshot(controller->window(), "launcher-quick-start-before.png");

    // The plus tile ends the grid.
    auto* plus = quickStart().cell(quickStart().numberOfItems() - 1);
    ASSERT_NE(plus, nullptr);
    click(plus);
    ASSERT_TRUE(waitFor([&] { return sheet<AddAppViewController>() != nullptr; }));
    auto add = sheet<AddAppViewController>();
    ASSERT_TRUE(waitFor([&] { return add->addAppModel().allApps.size() == 10 && add->rowView(4); }));
    EXPECT_FALSE(add->appendButton()->isEnabled());

    // Row 0 is the header; the service's order follows: Music Player and Terminal are rows 3 and 4.
    sharedDevService().hook().clearRequests();
    for (int row : {3, 4, 1}) {
        auto* view = add->rowView(row);
        add->scrollContainerView()->ensureWidgetVisible(view);
        click(view);
    }
    // A pinned row (Photo Editor, row 1) ignores the click.
    ASSERT_TRUE(waitFor([&] { return add->addAppModel().choosedApps.size() == 2; }));
    EXPECT_EQ(*add->addAppModel().choosedApps[0]->dappId, "d-1003");
    EXPECT_TRUE(add->appendButton()->isEnabled());
    XvfbApplication::settle(300);
    screenshot(add->view()->window(), "launcher-add-sheet.png");

    click(add->appendButton());
    ASSERT_TRUE(waitFor([&] { return sheet<AddAppViewController>() == nullptr; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/app/pin/of/device/dev-win-01"), 1u);
    EXPECT_THAT(pinnedOnService(), testing::ElementsAre("d-1001", "d-1002", "d-1005", "d-1006", "d-1003", "d-1004"));
    ASSERT_TRUE(waitFor([&] { return quickStartNames().size() == 6; }));
    EXPECT_THAT(quickStartNames(), testing::ElementsAre("Photo Editor", "Code Studio", "图片查看器", "Éditeur de texte",
                                                        "Music Player", "Terminal"));
    XvfbApplication::settle(300);
    screenshot(controller->window(), "launcher-quick-start-after-add.png");
}

TEST_F(NowDeviceSheetsTest, TheManagerReordersByARealDragAndSavesTheNewOrder) {
    assemble();
    ASSERT_TRUE(waitFor([&] { return quickStartNames().size() == 6; }));
    click(quickStart().appManagerButton());
    ASSERT_TRUE(waitFor([&] { return sheet<ManageAppViewController>() != nullptr; }));
    auto manage = sheet<ManageAppViewController>();
    auto* table = manage->tableView();
    ASSERT_TRUE(waitFor([&] { return table->rowCount() == 6 && table->cellAt(2)->isVisible(); }));
    EXPECT_FALSE(manage->finishButton()->isEnabled());

    // The sheet slides in and the toolkit takes its moves at once; the server may still hold the last of them behind
    // this connection's pointer events, which it would then place by the old position.
    QWidget* sheetWindow = table->window();
    const auto serverOrigin = [&] {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(x11, Window(sheetWindow->winId()), DefaultRootWindow(x11), 0, 0, &x, &y, &child);
        return QPoint(x, y);
    };
    QPoint lastOrigin(-1, -1);
    ASSERT_TRUE(waitFor([&] {
        const QPoint origin = serverOrigin();
        const bool still = origin == lastOrigin && origin == sheetWindow->geometry().topLeft();
        lastOrigin = origin;
        XvfbApplication::settle(50);
        return still;
    })) << "the server holds the sheet at " << lastOrigin.x() << "," << lastOrigin.y();

    // The first row, held by its middle, goes below the third.
    auto* first = table->cellAt(0);
    auto* third = table->cellAt(2);
    const QPoint from = first->mapToGlobal(first->rect().center());
    const QPoint to = third->mapToGlobal(QPoint(third->width() / 2, third->height() - 4));
    dragWithinLoop(from, to);
    ASSERT_TRUE(waitFor([&] { return manage->finishButton()->isEnabled(); }));
    std::vector<std::string> order;
    for (const auto& app : manage->manageAppModel()->originalApps)
        order.push_back(*app->dappId);
    EXPECT_THAT(order, testing::ElementsAre("d-1002", "d-1005", "d-1001", "d-1006", "d-1007", "d-1008"));
    XvfbApplication::settle(300);
    screenshot(manage->view()->window(), "launcher-manager-after-drag.png");

    click(manage->finishButton());
    ASSERT_TRUE(waitFor([&] { return sheet<ManageAppViewController>() == nullptr; }));
    EXPECT_THAT(pinnedOnService(), testing::ElementsAre("d-1002", "d-1005", "d-1001", "d-1006", "d-1007", "d-1008"));
    ASSERT_TRUE(waitFor([&] { return !quickStartNames().empty() && quickStartNames()[0] == "Code Studio"; }));
    EXPECT_THAT(quickStartNames(), testing::ElementsAre("Code Studio", "图片查看器", "Photo Editor", "Éditeur de texte",
                                                        "Zoë Notes", "网页浏览器"));
}

} // namespace
