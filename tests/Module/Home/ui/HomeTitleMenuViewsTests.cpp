// The tabbed home's menus and small pop-up views on their own: the navigation rows and their second level, the
// function menu, the about box and the mobile-download code.

#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Module/Home/View/AboutView.h"
#include "Module/Home/View/MyConputer/MobileQRCodeView.h"
#include "Module/Home/View/TitleMenuView/HomeMenuPopView.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuItem.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuView.h"
#include "Module/Home/View/TitleMenuView/NavigationSecondMenuView.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Module/Home/ViewModel/HomeWebAddresses.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/PresentationAnimator.h"
#include "Ruvane/ViewController.h"
#include "tests/support/TestSupport.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Recorder final : public NavigationTitleBarDelegate {
public:
    std::vector<std::string> calls;
    void showFunctionMenu(TitleBarView&, Ruvane::MacButton&) override { calls.push_back("functionMenu"); }
    void showUserMenu(Ruvane::MacButton&) override { calls.push_back("userMenu"); }
    void showMessageCenter() override { calls.push_back("messageCenter"); }
    void connectStatusHover(bool) override { calls.push_back("hover"); }
    void connectStatusClicked() override { calls.push_back("connectClicked"); }
    void showSetting() override { calls.push_back("setting"); }
    void showDeviceManage() override { calls.push_back("deviceManage"); }
    void showFAQ() override { calls.push_back("faq"); }
    void showDownloadMobile() override { calls.push_back("downloadMobile"); }
    void showCustomerService() override { calls.push_back("customerService"); }
    void showFeedback() override { calls.push_back("feedback"); }
    void showAbout() override { calls.push_back("about"); }
    void showRemoteHelp() override { calls.push_back("remoteHelp"); }
    void dismissNavigationMenu() override { calls.push_back("dismiss"); }
    void logout() override { calls.push_back("logout"); }
};

QColor background(const QWidget* view) {
    return dynamic_cast<const Ruvane::View*>(view)->layer().backgroundColor.value_or(QColor());
}

void enter(QWidget* view) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), view->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(view, &event);
}

void leave(QWidget* view) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(view, &event);
}

void mouse(QWidget* view, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

TEST(NavigationMenuItem, PaintsEachPointerEventAndReportsItsTag) {
    NavigationMenuItem row;
    row.resize(140, 32);
    std::vector<std::pair<std::string, NavigationMenuActionType>> seen;
    row.mouseEnter = [&](NavigationMenuActionType tag) { seen.emplace_back("enter", tag); };
    row.mouseExit = [&](NavigationMenuActionType tag) { seen.emplace_back("exit", tag); };
    row.mouseDown = [&](NavigationMenuActionType tag) { seen.emplace_back("down", tag); };

    enter(&row);
    EXPECT_EQ(background(&row), Colors::color_setting_bg_hover.color());
    mouse(&row, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(background(&row), Colors::color_home_device_popup_bg_click.color());
    // Released inside: the after-click look, not the entering one.
    mouse(&row, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(background(&row), Colors::color_home_device_popup_bg_hover.color());
    mouse(&row, QEvent::MouseButtonPress, {5, 5});
    mouse(&row, QEvent::MouseButtonRelease, {300, 5});
    EXPECT_EQ(background(&row), Colors::B500.color());
    row.viewTag = NavigationMenuActionType::about;
    leave(&row);
    EXPECT_EQ(background(&row), Colors::B500.color());

    using T = NavigationMenuActionType;
    EXPECT_THAT(seen,
                ElementsAre(std::pair{std::string("enter"), T::unknown}, std::pair{std::string("down"), T::unknown},
                            std::pair{std::string("down"), T::unknown}, std::pair{std::string("exit"), T::about}));
}

class NavigationMenuTest : public testing::Test {
protected:
    void SetUp() override { menu.delegate = recorder; }
    NavigationMenuItem& row(NavigationMenuActionType type) {
        auto* found = menu.row(type);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    NavigationMenuView menu;
};

TEST_F(NavigationMenuTest, RowsAndSecondLevelButtonsReachTheirOperationsAndTheHelpRowNone) {
    using T = NavigationMenuActionType;
    ASSERT_EQ(menu.rows().size(), 5u);
    EXPECT_FALSE(row(T::helpAndFeedback).arrow()->isHidden());
    EXPECT_TRUE(row(T::about).arrow()->isHidden());
    for (auto type : {T::setting, T::deviceManage, T::downloadMobile, T::helpAndFeedback, T::about})
        mouse(&row(type), QEvent::MouseButtonPress, {5, 5});
    EXPECT_THAT(recorder->calls, ElementsAre("setting", "deviceManage", "downloadMobile", "about"));

    recorder->calls.clear();
    menu.itemMouseEntered(T::helpAndFeedback);
    for (auto* button : menu.secondMenuView().buttons())
        menu.secondMenuView().clickButton(*button);
    EXPECT_THAT(recorder->calls, ElementsAre("customerService", "faq", "feedback"));

    // A tag outside the second level's three does nothing.
    recorder->calls.clear();
    Ruvane::MacButton stray;
    stray.setTag(int(T::setting));
    menu.secondMenuView().clickButton(stray);
    EXPECT_THAT(recorder->calls, IsEmpty());
}

TEST_F(NavigationMenuTest, EnteringTheHelpRowTwiceLeavesThreeButtonsAndAnotherRowClosesTheSecondLevel) {
    using T = NavigationMenuActionType;
    menu.itemMouseEntered(T::helpAndFeedback);
    menu.itemMouseEntered(T::helpAndFeedback);
    EXPECT_FALSE(menu.secondMenuView().isHidden());
    EXPECT_EQ(menu.secondMenuView().buttons().size(), 3u);

    // Leaving the help row towards the second level keeps it lit.
    leave(&row(T::helpAndFeedback));
    EXPECT_EQ(background(&row(T::helpAndFeedback)), Colors::color_home_device_popup_bg_hover.color());
    enter(&row(T::setting));
    EXPECT_TRUE(menu.secondMenuView().isHidden());
    EXPECT_EQ(background(&row(T::helpAndFeedback)), Colors::B500.color());
}

TEST_F(NavigationMenuTest, APressOutsideTheRowsDismissesTheMenuAndARowPressDoesNot) {
    menu.resize(264, 168);
    mouse(&row(NavigationMenuActionType::about), QEvent::MouseButtonPress, {5, 5});
    EXPECT_THAT(recorder->calls, ElementsAre("about"));
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_THAT(recorder->calls, ElementsAre("about", "dismiss"));
}

TEST(NavigationMenu, WithoutADelegateAChoiceDoesNothing) {
    NavigationMenuView menu;
    menu.handleAction(NavigationMenuActionType::setting);
    SUCCEED();
}

QAction* itemTitled(QMenu& menu, const std::string& title) {
    for (QAction* action : menu.actions()) {
        if (action->text().replace("&&", "&").toStdString() == title)
            return action;
        if (action->menu())
            if (QAction* inner = itemTitled(*action->menu(), title))
                return inner;
    }
    return nullptr;
}

TEST(HomeMenuPopView, EachItemReachesItsOperationAndTheHelpItemOnlyOpensItsSubmenu) {
    auto recorder = std::make_shared<Recorder>();
    HomeMenuPopView menu{QString()};
    menu.actionDelegate = recorder;
    namespace M = Localizable::Setting::Menu;
    const std::pair<std::string, const char*> cases[] = {
        {M::remoteHelp(), "remoteHelp"},
        {M::deviceManage(), "deviceManage"},
        {M::setting(), "setting"},
        {M::about(), "about"},
        {M::feedback(), "feedback"},
        {M::Online::Customer::service(), "customerService"},
        {M::downLoadMobile(), "downloadMobile"},
    };
    for (const auto& [title, operation] : cases) {
        SCOPED_TRACE(title);
        QAction* item = itemTitled(menu, title);
        ASSERT_NE(item, nullptr);
        recorder->calls.clear();
        item->trigger();
        EXPECT_THAT(recorder->calls, ElementsAre(operation));
    }
    recorder->calls.clear();
    QAction* help = itemTitled(menu, M::help());
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->menu(), nullptr);
    help->trigger();
    EXPECT_THAT(recorder->calls, IsEmpty());

    // With the delegate gone every item does nothing.
    QAction* about = itemTitled(menu, M::about());
    recorder.reset();
    about->trigger();
}

TEST(AboutView, VersionTextJoinsNameAndCode) {
    EXPECT_EQ(AboutView::versionText("1.2.0", "120"), "V1.2.0 (120)");
    EXPECT_EQ(AboutView::versionText("unknown", "unknown"), "Vunknown (unknown)");
}

TEST(AboutView, TheDomainOpensTheHomePageAndTheAgreementsOpenUnchanged) {
    AboutView about;
    std::vector<std::string> opened;
    about.openURL = [&](const std::string& url) { opened.push_back(url); };
    about.didClickLink(about.officialWebsite(), {}, {}, std::nullopt);
    about.didClickLink(about.userAgreementLabel(), {}, {}, std::nullopt);
    about.didClickLink(about.privacyPolicyLabel(), {}, {}, std::nullopt);
    about.openLink("not a url with spaces%%");
    EXPECT_THAT(opened, ElementsAre(HomeWebAddresses::webSiteHome(), HomeWebAddresses::userAgreement(false),
                                    HomeWebAddresses::privacyPolicy(false)));
    EXPECT_EQ(about.officialWebsite().stringValue().toStdString(), HomeWebAddresses::webSiteDomain());
}

// Presents at once and dismisses at once.
class InstantAnimator final : public Ruvane::PresentationAnimator {
public:
    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override {
        presented->view()->setParent(presenting.view());
        presented->view()->show();
    }
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented, Ruvane::ViewController&) override {
        presented->view()->hide();
    }
};

TEST(MobileQRCodeView, CloseDismissesOnlyTheFirstControllerTheWindowPresented) {
    auto content = std::make_shared<Ruvane::ViewController>();
    QWidget window;
    content->view()->setParent(&window);
    auto first = std::make_shared<Ruvane::ViewController>();
    auto second = std::make_shared<Ruvane::ViewController>();
    content->present(first, std::make_shared<InstantAnimator>());
    content->present(second, std::make_shared<InstantAnimator>());
    auto* code = new MobileQRCodeView(second->view());
    QTest::mouseClick(&code->closeButton(), Qt::LeftButton);
    testLoop().drain();
    const auto left = content->presentedViewControllers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), second);
    EXPECT_EQ(code->titleLabel().stringValue().toStdString(), Localizable::Alert::downLoadMobile());
}

TEST(MobileQRCodeView, CloseOutsideAWindowOrWithNothingPresentedChangesNothing) {
    MobileQRCodeView loose;
    loose.clickClose();
    auto content = std::make_shared<Ruvane::ViewController>();
    QWidget window;
    content->view()->setParent(&window);
    auto* code = new MobileQRCodeView(content->view());
    code->clickClose();
    EXPECT_TRUE(content->presentedViewControllers().empty());
}

} // namespace
