// The home window's device views on Qt: the sidebar with its history and notice, the all-devices page, the info
// and rename sheets. The rules themselves are tested headless; these check the wiring.

#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomLabel.h"
#include "Module/DeviceInfo/View/RenameDeviceView.h"
#include "Module/DeviceInfo/ViewController/DeviceInfoViewController.h"
#include "Module/DeviceInfo/ViewController/RenameDeviceViewController.h"
#include "Module/DeviceList/ViewController/DeviceListViewController.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/HomeConnectionFailNoticeView.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Ruvane/MacButton.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

std::shared_ptr<DeviceModel> device(const std::string& id, const std::string& alias, int64_t platform, bool online) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = alias;
    d->platform = platform;
    d->versionName = "1.0";
    d->status.wrappedValue = online ? DeviceStatus::connected : DeviceStatus::disconnected;
    return d;
}

class HomeDeviceViewsTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        FakeEngine::shared().reset();
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        auto& data = SpiltHomeDeviceData::shared();
        data.clearData();
        data.setRooms({});
        data.setRequests({});
        controller = std::make_unique<SplitHomeWindowController>();
        controller->window()->show();
        home = controller->contentVC();
    }
    void TearDown() override {
        for (const auto& sheet : home->presentedViewControllers())
            home->dismissViewController(sheet.get());
        home.reset();
        controller.reset();
        testLoop().drain();
        SpiltHomeDeviceData::shared().clearData();
        SpiltHomeDeviceData::shared().setRooms(SpiltHomeDeviceData::programRooms());
        SpiltHomeDeviceData::shared().setRequests(SpiltHomeDeviceData::programRequests());
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
        Preferences::setStandard(nullptr);
    }

    void deliverList(std::vector<std::shared_ptr<DeviceModel>> devices) {
        DevicesResponse reply;
        reply.currentDevice = device("this-computer", "Velkor Test Box", 4, true);
        reply.bindedDevices = std::move(devices);
        SpiltHomeDeviceData::shared().applyDeviceList(reply);
        testLoop().drain();
    }
    void deliverDemoList() {
        deliverList({device("dev-win-01", "Studio PC", 1, true), device("dev-win-02", "Travel Laptop", 1, true),
                     device("dev-and-01", "Pixel Phone", 2, true), device("dev-tv-01", "Living Room TV", 5, false)});
    }
    SwitchDeviceViewController& sidebar() const {
        return dynamic_cast<SwitchDeviceViewController&>(*home->switchItem());
    }
    void clickRow(int64_t row) const { sidebar().switchDeviceView()->outlineView()->select({0, row}, true); }
    [[nodiscard]] std::string current() const {
        const auto& d = SpiltHomeDeviceData::shared().currentSelectDevice();
        return d ? d->alias : "none";
    }
    [[nodiscard]] bool disabled(std::string_view identifier) const {
        return dynamic_cast<SplitHomeToolbarNormalView*>(home->toolbar()->itemView(identifier))->isDisable();
    }

    std::unique_ptr<SplitHomeWindowController> controller;
    std::shared_ptr<SpiltHomeViewController> home;
};

TEST_F(HomeDeviceViewsTest, TheToolbarsBackAndForwardWalkTheSidebarsHistory) {
    deliverDemoList();
    EXPECT_EQ(current(), "Studio PC");
    EXPECT_TRUE(disabled("spiltHomeBack"));
    EXPECT_TRUE(disabled("spiltHomeForward"));
    clickRow(1);
    clickRow(2);
    EXPECT_EQ(current(), "Pixel Phone");
    home->toolbarClick(SpiltHomeToolbarType::spiltHomeBack);
    EXPECT_EQ(current(), "Travel Laptop");
    EXPECT_FALSE(disabled("spiltHomeBack"));
    EXPECT_FALSE(disabled("spiltHomeForward"));
    home->toolbarClick(SpiltHomeToolbarType::spiltHomeBack);
    EXPECT_EQ(current(), "Studio PC");
    EXPECT_TRUE(disabled("spiltHomeBack"));
    home->toolbarClick(SpiltHomeToolbarType::spiltHomeForward);
    EXPECT_EQ(current(), "Travel Laptop");

    // The device list page's pick arrives as event 10 and is a click on the row.
    sidebar().receiveHomeEvent({SpiltHomeEvent::selectDevice, device("dev-tv-01", "Living Room TV", 5, false)});
    EXPECT_EQ(current(), "Living Room TV");
    EXPECT_TRUE(disabled("spiltHomeForward"));

    // Travel Laptop unbound: history and selection survive the new list.
    deliverList({device("dev-win-01", "Studio PC", 1, true), device("dev-and-01", "Pixel Phone", 2, true),
                 device("dev-tv-01", "Living Room TV", 5, false)});
    EXPECT_EQ(current(), "Living Room TV");
    EXPECT_EQ(sidebar().switchDeviceView()->history().clickHistoryArr().size(), 2u);
}

TEST_F(HomeDeviceViewsTest, TheNoticeSlidesInAboveTheListAndRetryShowsTheSpinner) {
    deliverDemoList();
    sidebar().receiveHomeEvent({SpiltHomeEvent::connectionState, SpiltHomeConnectionState::error});
    testLoop().advance(0.5);
    auto* notice = sidebar().connectionView();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->y(), 0);
    EXPECT_EQ(sidebar().switchDeviceView()->y(), HomeConnectionFailNoticeView::height + 8);
    EXPECT_TRUE(notice->connectButton()->isVisible());
    notice->clickRetryConnectionButton();
    EXPECT_TRUE(notice->loadingView()->isVisible());
    EXPECT_FALSE(notice->connectButton()->isVisible());

    sidebar().receiveHomeEvent({SpiltHomeEvent::connectionState, SpiltHomeConnectionState::normal});
    testLoop().advance(0.5);
    EXPECT_EQ(notice->y(), -HomeConnectionFailNoticeView::height);
    EXPECT_EQ(sidebar().switchDeviceView()->y(), 0);
    // Out of sight it is hidden, so nothing inside it runs on.
    EXPECT_FALSE(notice->isVisible());
    sidebar().receiveHomeEvent({SpiltHomeEvent::connectionState, SpiltHomeConnectionState::error});
    testLoop().advance(0.5);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->y(), 0);
}

TEST_F(HomeDeviceViewsTest, TheAllDevicesPageListsGroupsAndARowPicksItsDeviceInTheSidebar) {
    deliverDemoList();
    home->showPage({SwitchDeviceItemRootType::allDevice, nullptr});
    auto* page = dynamic_cast<DeviceListViewController*>(home->contentItem().get());
    ASSERT_NE(page, nullptr);
    MyDeviceListResponse groups;
    groups.currentDeviceId = "this-computer";
    groups.desktopDevices = {device("dev-win-01", "Studio PC", 1, true), device("this-computer", "Box", 4, true)};
    groups.tvDevices = {device("dev-tv-01", "Living Room TV", 5, false)};
    SpiltHomeDeviceData::shared().applyMyDeviceList(groups);
    testLoop().drain();
    ASSERT_EQ(page->tableView()->sectionViews().size(), 2u);
    EXPECT_NE(page->tableView()->headerView(), nullptr);

    page->tableView()->select({1, 0}, true);
    testLoop().drain();
    EXPECT_EQ(current(), "Living Room TV");
    EXPECT_EQ(home->contentItem()->pageType(), SpiltHomePageType::nowDevice);
}

TEST_F(HomeDeviceViewsTest, ClosingTheBannerRemovesItForGood) {
    home->showPage({SwitchDeviceItemRootType::allDevice, nullptr});
    auto* page = dynamic_cast<DeviceListViewController*>(home->contentItem().get());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->tableView()->headerView(), nullptr);
    page->closeGuideBanner();
    testLoop().advance(1);
    EXPECT_EQ(page->tableView()->headerView(), nullptr);
    EXPECT_TRUE(KeyValueStorageManager::shared().haveShowDeviceGuideView.get());
}

TEST_F(HomeDeviceViewsTest, TheInfoSheetShowsCachedRowsAndRenameReplacesIt) {
    auto studio = device("dev-win-01", "Studio PC", 1, true);
    DataResponse<DeviceDetailResponse> cached;
    cached.data.details = {{"System", "  Windows 11 "}, {"Memory", "32 GB"}};
    SpiltHomeDeviceData::shared().allDeviceDetail["dev-win-01"] = cached;
    DeviceInfoViewModel::Services services;
    services.cachedDetails = []() -> const std::map<std::string, DataResponse<DeviceDetailResponse>>& {
        return SpiltHomeDeviceData::shared().allDeviceDetail;
    };
    services.fetchDeviceDetail = [](const std::string&, SpiltHomeDeviceData::DetailCompletion completion) {
        completion(std::nullopt, Error("test", 500, "down"));
    };
    auto info = std::make_shared<DeviceInfoViewController>(studio, true, services);
    info->setSpiltHomeBaseVCDelegate(home);
    home->present(info, std::make_shared<SpiltHomeSheetAnimator>(DeviceInfoViewController::kSize));
    EXPECT_EQ(info->viewModel().cellModels.size(), 2u);
    EXPECT_TRUE(info->editNameButton()->isEnabled());
    EXPECT_TRUE(info->deleteButton()->isEnabled());

    info->clickEditNmaeButton();
    const auto presented = home->presentedViewControllers();
    ASSERT_EQ(presented.size(), 1u);
    auto* rename = dynamic_cast<RenameDeviceViewController*>(presented[0].get());
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->fromPage, SpiltHomePageType::deviceList);
    EXPECT_EQ(rename->renameDeviceView().textInput()->text(), "Studio PC");
}

TEST_F(HomeDeviceViewsTest, ThisComputersInfoSheetOffersNoRemoval) {
    auto self = device("this-computer", "Box", 4, true);
    self->isCurrent = true;
    DeviceInfoViewModel::Services services;
    auto info = std::make_shared<DeviceInfoViewController>(self, true, services);
    info->view();
    EXPECT_TRUE(info->deleteButton()->isHidden());
}

TEST_F(HomeDeviceViewsTest, ReturnInTheRenameSheetSavesOnceAndOnlyThere) {
    std::vector<std::string> sent;
    auto pending = Promise<DataResponse<DeviceModel>>::pending();
    auto rename = std::make_shared<RenameDeviceViewController>([&](const std::string& id, const std::string& alias) {
        sent.push_back(id + "=" + alias);
        return pending.first;
    });
    rename->setSpiltHomeBaseVCDelegate(home);
    rename->setDeviceModel(device("dev-win-01", "Office", 1, true));
    home->present(rename, std::make_shared<SpiltHomeSheetAnimator>(RenameDeviceViewController::kSize));
    auto& view = rename->renameDeviceView();
    EXPECT_EQ(view.countTitle()->stringValue(), "6/40");
    EXPECT_TRUE(view.confirmButton()->isEnabled());
    QLineEdit* field = view.textInput();

    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(controller->window(), Qt::Key_Return);
    testLoop().drain();
    EXPECT_TRUE(sent.empty());

    QTest::keyClicks(field, " 2");
    EXPECT_EQ(view.countTitle()->stringValue(), "8/40");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return);
    testLoop().drain();
    EXPECT_THAT(sent, ElementsAre("dev-win-01=Office 2"));
    EXPECT_FALSE(view.isListening());
    pending.second.fulfill({});
    testLoop().drain();
    EXPECT_TRUE(home->presentedViewControllers().empty());
}

// The field never drops what was typed, pasted or already there: past 40 the counter says so and Save waits.
TEST_F(HomeDeviceViewsTest, TheRenameFieldKeepsEveryCharacterAndSavesOnlyWithinForty) {
    const QString hebrew = QString::fromUtf8("\u05DE\u05D7\u05E9\u05D1 ");
    struct Case {
        const char* name;
        QString alias;
        QString pasted;
        QString typed;
        QString expected;
        bool save;
    };
    const Case cases[] = {
        {"46 pasted", "", QString(46, 'p'), "", QString(46, 'p'), false},
        {"40 pasted", "", QString(40, 'p'), "", QString(40, 'p'), true},
        {"typing at the end of 200", QString(200, 'n'), "", "x", QString(200, 'n') + "x", false},
        {"paste into a short name", "Office", " " + hebrew.repeated(8), "", "Office " + hebrew.repeated(8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rename = std::make_shared<RenameDeviceViewController>(
            [](const std::string&, const std::string&) { return Promise<DataResponse<DeviceModel>>::pending().first; });
        if (!c.alias.isEmpty())
            rename->setDeviceModel(device("d", c.alias.toStdString(), 1, true));
        auto& view = rename->renameDeviceView();
        QLineEdit* field = view.textInput();
        field->end(false);
        if (!c.pasted.isEmpty()) {
            QApplication::clipboard()->setText(c.pasted);
            field->paste();
        }
        if (!c.typed.isEmpty())
            QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(view.countTitle()->stringValue(), QString("%1/40").arg(c.expected.size()));
        EXPECT_EQ(view.confirmButton()->isEnabled(), c.save);
    }
}

} // namespace
