// The application list page of the tabbed home window: opened from the device card, searched by name and by the
// Latin spelling of Chinese names, sorted by letter, a seventh application pinned through the replace view, a
// service push fetching the list again, a click launching an application in a new control window, and each device
// update of the card fetching the list again, also once the list has closed.

#include "Common/Helper/NotificationNames.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Module/ApplicationList/View/ApplicationListMoreMenuView.h"
#include "Module/ApplicationList/View/ApplicationListView.h"
#include "Module/ApplicationList/View/ApplicationListViewTable.h"
#include "Module/ApplicationList/View/ApplicationReplaceCell.h"
#include "Module/ApplicationList/View/ApplicationReplaceView.h"
#include "Module/ApplicationList/View/ApplictaionSearchCell.h"
#include "Module/ApplicationList/View/ApplictaionSearchOrderView.h"
#include "Module/ApplicationList/View/ApplictaionSearchTextField.h"
#include "Module/ApplicationList/ViewController/ApplicationListViewController.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Home/Window/HomeWindowController.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceView.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/NotificationCenter.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/ApplicationLauncherUi/ApplicationLauncherUiFixture.h"

#include <QAction>
#include <X11/keysym.h>

namespace {

class ApplicationListUiTest : public TabbedHomeUnderXvfbFixture {
protected:
    // The tabbed home window as the program assembles it, showing the demo desktop with its signalling up.
    void assemble() {
        showTabbedHome();
        ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
        ASSERT_TRUE(waitFor(
            [&] { return tab->homeConnectViewModel()->connectionState.value() == HomeConnectionState::normal; }));
        ASSERT_TRUE(waitFor([&] {
            const auto& shown = page().homeDeviceViewModel()->shownDevice();
            return shown && shown->deviceID == kHomeDevice;
        }));
    }
    [[nodiscard]] std::shared_ptr<ApplicationListViewController> listPage() const {
        for (const auto& child : page().childViewControllers()) {
            if (auto found = std::dynamic_pointer_cast<ApplicationListViewController>(child))
                return found;
        }
        return nullptr;
    }
    [[nodiscard]] ApplicationListViewModel& model() const { return *listPage()->applicationListViewModel(); }
    [[nodiscard]] ApplicationListView& list() const { return *listPage()->applicationListView(); }
    // The names of the application rows, in order.
    [[nodiscard]] std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const auto& row : model().applictaionCellModelList) {
            if (row.cellStatus == ApplictaionSearchCellStatus::normal && row.application)
                names.push_back(row.application->name.value_or(""));
        }
        return names;
    }
    [[nodiscard]] bool lastRowIs(ApplictaionSearchCellStatus status) const {
        const auto& rows = model().applictaionCellModelList;
        return !rows.empty() && rows.back().cellStatus == status;
    }
    // The shown row of the named application, scrolled into sight.
    [[nodiscard]] ApplictaionSearchCell* rowOf(const std::string& name) const {
        const auto& rows = model().applictaionCellModelList;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].application || rows[i].application->name != name)
                continue;
            auto* table = list().tableView();
            if (auto* view = table->viewAtRow(int(i)))
                list().scrollContainerView()->ensureWidgetVisible(view);
            return dynamic_cast<ApplictaionSearchCell*>(table->viewAtRow(int(i)));
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<std::string> pinRequestBodies(const std::string& dappId) const {
        std::vector<std::string> bodies;
        const std::string path = "/api/v1/app/" + dappId + "/of/device/" + kHomeDevice + "/pin";
        for (const auto& request : sharedDevService().hook().requests()) {
            if (request.method == "PUT" && request.path == path)
                bodies.push_back(request.body);
        }
        return bodies;
    }
};

TEST_F(ApplicationListUiTest, SearchSortPinASeventhFollowAPushAndLaunch) {
    assemble();
    // The card answers a press after a short delay, on the dispatch clock.
    click(page().homeDeviceView()->deviceInfo()->allGameArea());
    testLoop().advance(HomeDeviceInfoView::kPressDelay);
    ASSERT_TRUE(waitFor([&] { return listPage() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return rowNames().size() == 10 && rowOf("Photo Editor") != nullptr; }));
    // Pinned first, each group by the last launch; never launched last.
    EXPECT_THAT(rowNames(),
                testing::ElementsAre("Photo Editor", "Éditeur de texte", "Code Studio", "网页浏览器", "图片查看器",
                                     "Zoë Notes", "视频剪辑 Pro", "Music Player", "Übersetzer", "Terminal"));
    EXPECT_TRUE(lastRowIs(ApplictaionSearchCellStatus::searchTirp));
    XvfbApplication::settle(500);
    screenshot(controller->window(), "launcher-list.png");

    // The search field has the focus: typed text searches names and the Latin spelling of Chinese ones.
    ASSERT_TRUE(waitFor([&] { return list().searchEdit()->hasFocus(); }));
    type("shipin");
    ASSERT_TRUE(waitFor([&] { return rowNames() == std::vector<std::string>{"视频剪辑 Pro"}; }));
    XvfbApplication::settle(300);
    screenshot(controller->window(), "launcher-list-search.png");
    type("xyz");
    ASSERT_TRUE(waitFor([&] { return lastRowIs(ApplictaionSearchCellStatus::serrchNoResult); }));
    EXPECT_EQ(model().applictaionCellModelList.size(), 1u);
    click(list().deleteButton());
    ASSERT_TRUE(waitFor([&] { return rowNames().size() == 10; }));

    // By letter, pinned first too.
    click(list().orderButton());
    ASSERT_TRUE(waitFor([&] { return list().orderViewPopup() && list().orderView()->letterBg()->isVisible(); }));
    click(list().orderView()->letterBg());
    testLoop().advance(ApplictaionSearchOrderView::kSelectDelay);
    ASSERT_TRUE(waitFor([&] { return model().listDataOrderType == ApplicationListOrderType::letter; }));
    EXPECT_THAT(rowNames(),
                testing::ElementsAre("Code Studio", "Éditeur de texte", "Photo Editor", "图片查看器", "网页浏览器",
                                     "Zoë Notes", "Music Player", "视频剪辑 Pro", "Terminal", "Übersetzer"));
    EXPECT_FALSE(list().isShowOrderViewPopup());
    // The pop-up fades out on the dispatch clock.
    testLoop().advance(1.0);
    ASSERT_TRUE(waitFor([&] { return !list().orderViewPopup(); }));
    XvfbApplication::settle(300);
    screenshot(controller->window(), "launcher-list-by-letter.png");

    // A seventh pin sends nothing and offers the six pinned to give way.
    sharedDevService().hook().clearRequests();
    auto* music = rowOf("Music Player");
    ASSERT_NE(music, nullptr);
    moveTo(music, music->rect().center());
    ASSERT_TRUE(waitFor([&] { return music->moreButton()->isVisible(); }));
    click(music->moreButton());
    ASSERT_TRUE(waitFor([&] { return list().menuView()->isVisible(); }));
    auto actions = list().menuView()->actions();
    ASSERT_EQ(actions.size(), 1);
    pressAt(list().menuView(), list().menuView()->actionGeometry(actions[0]).center());
    ASSERT_TRUE(waitFor([&] { return list().replacePopup() != nullptr && list().replaceView()->isVisible(); }));
    EXPECT_TRUE(pinRequestBodies("d-1003").empty());
    auto tiles = list().replaceView()->cells();
    ASSERT_EQ(tiles.size(), 6u);
    // The pop-up fades in on the dispatch clock.
    testLoop().advance(1.0);
    XvfbApplication::settle(500);
    screenshot(list().replaceView(), "launcher-replace-view.png");
    // The fourth tile is the fourth pinned in the list's order: 图片查看器.
    click(tiles[3]);
    ASSERT_TRUE(waitFor([&] { return tiles[3]->isSelect(); }));
    click(list().replaceView()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return pinRequestBodies("d-1003").size() == 1; }));
    testLoop().advance(1.0);
    ASSERT_TRUE(waitFor([&] { return !list().replacePopup(); }));
    EXPECT_EQ(pinRequestBodies("d-1003")[0], R"({"replace_dapp_id":"d-1005"})");
    EXPECT_THAT(pinnedOnService(), testing::ElementsAre("d-1001", "d-1002", "d-1003", "d-1006", "d-1007", "d-1008"));
    // The list is fetched again after the pin: Music Player moves up among the pinned.
    ASSERT_TRUE(waitFor([&] { return rowNames().size() == 10 && rowNames()[2] == "Music Player"; }));

    // A push from the service makes the list fetch again.
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        for (auto& app : account.device(kHomeDevice)->apps) {
            if (app.dappId == "d-1004")
                app.name = "Terminal Preview";
        }
    });
    ASSERT_TRUE(sharedDevService().hook().setDeviceStatus(kHomeDevice, "CONNECTED"));
    ASSERT_TRUE(waitFor([&] {
        const auto names = rowNames();
        return std::find(names.begin(), names.end(), "Terminal Preview") != names.end();
    }));

    // The pin's toast has gone by.
    testLoop().advance(3.0);
    XvfbApplication::settle(300);

    // A click on an application opens a control window, which asks the device to start it.
    EXPECT_EQ(session(), nullptr);
    auto* photo = rowOf("Photo Editor");
    ASSERT_NE(photo, nullptr);
    pressAt(photo, QPoint(photo->width() / 3, photo->height() / 2));
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* window = session();
    EXPECT_EQ(window->connectManager()->deviceId, std::optional<std::string>(kHomeDevice));
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return !device->launchedApps().empty(); })));
    const auto launched = device->launchedApps();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].dapp_id(), "d-1001");
    EXPECT_EQ(launched[0].name(), "Photo Editor");
    EXPECT_EQ(launched[0].target_path(), "C:\\Program Files\\PhotoEditor\\editor.exe");
    EXPECT_EQ(launched[0].args(), "");
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
    XvfbApplication::settle(300);
    screenshot(window->window(), "launcher-control-window.png");
}

TEST_F(ApplicationListUiTest, EveryDeviceUpdateFetchesTheListAgainOpenOrClosed) {
    assemble();
    click(page().homeDeviceView()->deviceInfo()->allGameArea());
    testLoop().advance(HomeDeviceInfoView::kPressDelay);
    ASSERT_TRUE(waitFor([&] { return listPage() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return rowNames().size() == 10; }));
    // Held weakly here: only the card's page may keep the list alive once it has closed.
    const std::weak_ptr<ApplicationListViewController> opened = listPage();
    const auto listModel = listPage()->applicationListViewModel();
    const auto listed = [&](const std::string& name) {
        for (const auto& row : listModel->applictaionCellModelList) {
            if (row.application && row.application->name == name)
                return true;
        }
        return false;
    };
    // Renamed on the service without a push; the tab's device-list reply is the only news the card gets.
    const auto renameOnService = [](const std::string& name) {
        sharedDevService().hook().updateAccount([&](DevServiceAccount& account) {
            for (auto& app : account.device(kHomeDevice)->apps) {
                if (app.dappId == "d-1004")
                    app.name = name;
            }
        });
    };
    const auto deviceUpdate = [] { NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData); };

    // The same device again, with the list open.
    renameOnService("Terminal Preview");
    deviceUpdate();
    ASSERT_TRUE(waitFor([&] { return listed("Terminal Preview"); }));

    // Closed with its own button, the list is kept and still follows the card.
    click(list().closeButton());
    ASSERT_TRUE(waitFor([&] { return listPage() == nullptr; }));
    EXPECT_FALSE(HomeDeviceViewKit::shared().hasApplicationList);
    renameOnService("Terminal Nightly");
    deviceUpdate();
    ASSERT_TRUE(waitFor([&] { return listed("Terminal Nightly"); }));
    EXPECT_FALSE(opened.expired());
}

} // namespace
