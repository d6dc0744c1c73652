// The remote-help page pushed on the tabbed home window's page stack: its fields, history, panels and the
// sharing page. The service is a recording stand-in; the join itself is tested on its model.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Module/Home/View/RemoteHelp/ConnectOtherView.h"
#include "Module/Home/View/RemoteHelp/HomeRemoteViewController.h"
#include "Module/Home/View/RemoteHelp/HomeSharingViewController.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryView.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryViewCell.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextField.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextFieldCellView.h"
#include "Module/Home/View/RemoteHelp/ShareView.h"
#include "Module/Home/View/RemoteHelp/SharingView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/ConnectOtherViewModel.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EmptyDevicePage final : public BaseViewController, public HomeDevicePage {
public:
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate>) override {}
    void reloadData(const std::shared_ptr<DeviceModel>&, const DataResponse<DevicesResponse>&) override {}
    void refreshFileTransferView() override {}
    void removeFileTransGuideView() override {}
};

class RemoteHelpPageTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        Keychain::setShared(std::make_shared<FakeKeychain>());
        UserManager::resetSharedForTesting();
        UserManager::shared().userID.set(std::string("10001"));
        FakeEngine::shared().reset();
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        OnlineParameterManager::shared().onlineParameter.configures.reset();
        KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::nullopt);
    }
    void TearDown() override {
        window.reset();
        stack.reset();
        tab.reset();
        remote.reset();
        pending.clear();
        testLoop().drain();
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
        UserManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
    }

    // The tabbed window with the remote-help page pushed on its stack.
    void assemble() {
        HomeTabViewController::Parts parts;
        parts.makeDevicePage = [] { return std::make_shared<EmptyDevicePage>(); };
        parts.makeViewModel = [] {
            HomeTabViewModel::Services services;
            services.deviceList = [] { return Promise<DataResponse<DevicesResponse>>::pending().first; };
            return HomeTabViewModel::make(services);
        };
        parts.makeConnection = [] { return HomeConnectionViewModel::make(); };
        parts.fetchUnreadCount = [](std::function<void(std::uint32_t)>) {};
        parts.uploadNetworkInfoForWakeOnLan = [] {};
        parts.openURL = [](const std::string&) {};
        tab = std::make_shared<HomeTabViewController>(parts);
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        window = std::make_unique<HomeWindow>();
        window->setContentViewController(stack);
        window->show();
        testLoop().drain();

        ConnectOtherEnvironment environment;
        environment.joinByCode = [this](const std::string& id, const std::string& code) {
            requests.emplace_back(id, code);
            auto [promise, resolver] = Promise<JoinRoomResponse>::pending();
            pending.push_back(resolver);
            return promise;
        };
        environment.networkReachable = [] { return true; };
        environment.openControlWindow = [this](const ConnectDeviceInput& input) { opened.push_back(input); };
        remote = std::make_shared<HomeRemoteViewController>(ConnectOtherViewModel::make(environment));
        stack->pushViewController(remote, false);
        remote->viewDidAppear();
        testLoop().drain();
    }
    ConnectOtherView& panel() { return remote->connectOtherView(); }
    RemoteHelpInputTextField& codeField() { return *panel().remoteIdInput(); }
    RemoteHelpInputTextField& passwordField() { return *panel().remoteCodeInput(); }
    // Sends the key to the field and answers whether the field kept it.
    static bool consumedReturn(QWidget& field) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        press.ignore();
        QApplication::sendEvent(&field, &press);
        return press.isAccepted();
    }
    static void clickButton(Ruvane::MacButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    static std::vector<std::string> rowCodes(const RemoteCodeHistoryView& list) {
        std::vector<std::string> codes;
        for (const auto* row : list.rows())
            codes.push_back(row->historyCode);
        return codes;
    }

    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindow> window;
    std::shared_ptr<HomeRemoteViewController> remote;
    std::vector<std::pair<std::string, std::string>> requests;
    std::vector<Resolver<JoinRoomResponse>> pending;
    std::vector<ConnectDeviceInput> opened;
};

TEST_F(RemoteHelpPageTest, ReturnInEitherFieldConnectsAndGoesNoFurther) {
    assemble();
    QTest::keyClicks(&codeField(), "123456789");
    QTest::keyClicks(&passwordField(), "1234");
    EXPECT_EQ(codeField().text(), "123 456 789");
    EXPECT_EQ(passwordField().text(), "123 4");

    EXPECT_TRUE(consumedReturn(codeField()));
    ASSERT_THAT(requests, ElementsAre(std::pair<std::string, std::string>{"123456789", "1234"}));
    // A second Return while the join runs does nothing, and is still kept by the field.
    EXPECT_TRUE(consumedReturn(passwordField()));
    EXPECT_EQ(requests.size(), 1u);

    pending.front().reject(APIError::make(4002, "The pass code is incorrect")->toError());
    testLoop().drain();
    EXPECT_TRUE(panel().isShowingError());
    EXPECT_EQ(panel().errorLabel()->stringValue(), "The pass code is incorrect");
    // The help link slides under the error line while the line fades in, and back once a new attempt starts.
    const int underFields = passwordField().geometry().bottom() + 1 + 20;
    EXPECT_LT(panel().getCodeHelp()->y(), panel().errorLabel()->geometry().bottom());
    testLoop().advance(ConnectOtherView::kErrorFade);
    EXPECT_GT(panel().getCodeHelp()->y(), panel().errorLabel()->geometry().bottom());
    EXPECT_TRUE(consumedReturn(passwordField()));
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_FALSE(panel().isShowingError());
    EXPECT_GT(panel().getCodeHelp()->y(), underFields);
    testLoop().advance(ConnectOtherView::kErrorFade);
    EXPECT_EQ(panel().getCodeHelp()->y(), underFields);
}

TEST_F(RemoteHelpPageTest, TheCodeFieldTakesDigitsOnlyAndDropsAGroupsBlankOnBackspace) {
    assemble();
    QTest::keyClicks(&codeField(), "1234");
    EXPECT_EQ(codeField().text(), "123 4");
    QTest::keyClick(&codeField(), Qt::Key_Backspace);
    EXPECT_EQ(codeField().text(), "123");
    QTest::keyClick(&codeField(), Qt::Key_A);
    EXPECT_EQ(codeField().text(), "123");
    EXPECT_FALSE(codeField().cleanButton()->isHidden());

    clickButton(codeField().cleanButton());
    EXPECT_EQ(codeField().text(), "");
    EXPECT_TRUE(codeField().cleanButton()->isHidden());
    EXPECT_FALSE(codeField().isUndoAvailable());
}

TEST_F(RemoteHelpPageTest, TheHistoryListsStoredCodesNewestFirstAndFillsOnlyTheCodeField) {
    UserManager::shared().deviceIdHistory.set({"111 111 111", "222 222 222"});
    assemble();
    EXPECT_TRUE(codeField().isShowHistoryButton());
    EXPECT_FALSE(passwordField().isShowHistoryButton());
    EXPECT_THAT(rowCodes(*panel().historyView()), ElementsAre("222 222 222", "111 111 111"));
    // Appearing again rebuilds the list rather than adding to it.
    remote->viewDidAppear();
    EXPECT_EQ(panel().historyView()->rows().size(), 2u);

    passwordField().setText("55");
    clickButton(codeField().historyButton());
    EXPECT_TRUE(codeField().historyButton()->isSelected());
    EXPECT_TRUE(panel().historyView()->isVisible());
    QTest::mousePress(panel().historyView()->rows().back(), Qt::LeftButton);
    EXPECT_EQ(codeField().text(), "111 111 111");
    EXPECT_EQ(passwordField().text(), "55");
    EXPECT_FALSE(panel().historyView()->isVisible());
    EXPECT_FALSE(codeField().historyButton()->isSelected());
}

TEST_F(RemoteHelpPageTest, WithoutStoredCodesThereIsNoHistoryButton) {
    assemble();
    EXPECT_FALSE(codeField().isShowHistoryButton());
    EXPECT_TRUE(codeField().historyButton()->isHidden());
    EXPECT_THAT(panel().historyView()->rows(), IsEmpty());
}

TEST_F(RemoteHelpPageTest, DeletingARowForgetsEveryEqualCodeAndTheLastRowTakesTheButtonAlong) {
    UserManager::shared().deviceIdHistory.set({"a", "b", "a"});
    assemble();
    auto& list = *panel().historyView();
    clickButton(codeField().historyButton());
    ASSERT_THAT(rowCodes(list), ElementsAre("a", "b", "a"));

    auto* first = list.rows().front();
    int deleted = 0;
    const auto forward = first->didDeleteHistory;
    first->didDeleteHistory = [&] {
        ++deleted;
        forward();
    };
    clickButton(first->deleteButton());
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), ElementsAre("b"));
    EXPECT_EQ(deleted, 1);
    // The list does not rebuild itself: the other row of "a" stays until the next appearance.
    EXPECT_THAT(rowCodes(list), ElementsAre("b", "a"));
    EXPECT_TRUE(list.isVisible());

    clickButton(list.rows().front()->deleteButton());
    clickButton(list.rows().front()->deleteButton());
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), IsEmpty());
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(codeField().isShowHistoryButton());
}

TEST(RemoteCodeHistoryViewCellTest, ARowOutsideAStackDeletesNothing) {
    Preferences::setStandard(std::make_shared<FakePreferences>());
    UserManager::resetSharedForTesting();
    UserManager::shared().userID.set(std::string("10001"));
    UserManager::shared().deviceIdHistory.set({"a"});
    RemoteCodeHistoryViewCell row;
    row.historyCode = "a";
    int deleted = 0;
    row.didDeleteHistory = [&] { ++deleted; };
    row.clickDeleteButton();
    EXPECT_EQ(deleted, 0);
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), ElementsAre("a"));
    EXPECT_EQ(row.size(), QSize(324, 48));
    UserManager::resetSharedForTesting();
    Preferences::setStandard(nullptr);
}

TEST_F(RemoteHelpPageTest, ASuccessfulJoinClosesThePagesWindow) {
    assemble();
    QTest::keyClicks(&codeField(), "123456789");
    QTest::keyClicks(&passwordField(), "1234");
    EXPECT_TRUE(panel().rect().contains(panel().connectButton()->geometry()));
    clickButton(panel().connectButton());
    ASSERT_EQ(pending.size(), 1u);
    JoinRoomResponse reply;
    reply.token = "t";
    pending.front().fulfill(reply);
    testLoop().drain();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), ElementsAre("123 456 789"));
}

TEST_F(RemoteHelpPageTest, ExitOnTheSharingPagePopsOnlyThatPage) {
    assemble();
    ShareView share;
    share.clickAllowControlButton();
    EXPECT_EQ(stack->controllers().size(), 2u);

    share.delegate = std::static_pointer_cast<HomeRemoteViewController>(remote);
    share.clickAllowControlButton();
    ASSERT_EQ(stack->controllers().size(), 3u);
    auto sharing = std::dynamic_pointer_cast<HomeSharingViewController>(stack->topViewController());
    ASSERT_TRUE(sharing);
    sharing->view();
    clickButton(sharing->exitButton());
    EXPECT_EQ(stack->controllers().size(), 2u);
    EXPECT_EQ(stack->topViewController(), remote);
    EXPECT_EQ(stack->rootViewController(), tab);
    // Alone on no stack, exit does nothing.
    HomeSharingViewController loose;
    loose.view();
    loose.clickExitButton();
}

TEST(SharingViewTest, ShowingThePasswordTwiceGivesBackTheInitialLook) {
    SharingView view;
    const QString masked = view.codeLabel()->stringValue();
    EXPECT_EQ(masked, "*******");
    view.clickShowCodeButton();
    EXPECT_EQ(view.codeLabel()->stringValue(), view.trueCode);
    EXPECT_TRUE(view.showCodeButton()->isSelected());
    view.clickShowCodeButton();
    EXPECT_EQ(view.codeLabel()->stringValue(), masked);
    EXPECT_FALSE(view.showCodeButton()->isSelected());
    view.clickCopyButton();
    EXPECT_EQ(view.codeLabel()->stringValue(), masked);
}

TEST(RemoteHelpInputTextFieldCellViewTest, TextClearsTheButtonsAndSitsOnWholePoints) {
    struct Case {
        const char* name;
        QRect bounds;
        int contentHeight;
        bool history;
        QRect expected;
    };
    const Case cases[] = {
        {"ten spare points", {0, 0, 324, 30}, 20, false, {16, 5, 268, 20}},
        {"nine spare points round up", {0, 0, 324, 29}, 20, false, {16, 5, 268, 20}},
        {"no spare height", {4, 7, 324, 20}, 20, false, {20, 7, 268, 20}},
        {"text taller than the bounds", {0, 0, 324, 18}, 20, false, {16, 0, 268, 18}},
        {"the history button takes 40 more", {0, 0, 324, 60}, 20, true, {16, 20, 228, 20}},
    };
    for (const auto& c : cases) {
        RemoteHelpInputTextFieldCellView cell;
        cell.isShowHistoryButton = c.history;
        EXPECT_EQ(cell.adjustedTextFrame(c.bounds, c.contentHeight), c.expected) << c.name;
    }
}

} // namespace
