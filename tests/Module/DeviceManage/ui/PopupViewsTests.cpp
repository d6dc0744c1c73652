// The rename pop-up's rules and ways out, the device details pop-up's rows and the no-device guide's steps,
// offscreen and on the manual clock.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/CustomLabel.h"
#include "Module/Home/View/MyConputer/ComputerDetailCell.h"
#include "Module/Home/View/MyConputer/ComputerDetailView.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Module/Home/ViewController/ComputerDetailsViewController.h"
#include "Module/NoDevice/View/NoDeviceStepViews.h"
#include "Module/NoDevice/View/NoDeviceView.h"
#include "Module/NoDevice/ViewController/NoDeviceViewController.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

struct PopupHost : ::testing::Test {
    QWidget window;
    std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
    PopupHost() {
        window.resize(900, 700);
        home->view()->setParent(&window);
        home->view()->setGeometry(window.rect());
        window.show();
    }
    std::shared_ptr<CommonPopup> show(QWidget* view, std::shared_ptr<Ruvane::ViewController> controller = nullptr) {
        auto input = std::make_shared<CommonPopupInput>();
        input->customView = view;
        input->customViewController = std::move(controller);
        auto popup = std::make_shared<CommonPopup>(input);
        popup->show(*home);
        testLoop().advance(1);
        return popup;
    }
};

TEST_F(PopupHost, TheRenamePopupCountsCharactersAsSeenAndBlocksPast40) {
    auto* view = new EditMyComputerNameView("Office");
    auto popup = show(view);
    int confirmed = 0;
    view->confirm = [&] { ++confirmed; };
    struct Case {
        QString text;
        const char* counter;
        bool enabled;
        double border;
    };
    QString emoji;
    for (int i = 0; i < 40; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // a thumb with a skin tone: one character
    const Case cases[] = {{QString(40, 'a'), "40/40", true, 0.5},
                          {QString(41, 'a'), "41/40", false, 1.0},
                          {emoji, "40/40", true, 0.5},
                          {"", "0/40", true, 0.5}};
    for (const auto& c : cases) {
        view->textInput()->setText(c.text);
        EXPECT_EQ(view->countTitle()->stringValue(), c.counter);
        EXPECT_EQ(view->confirmButton()->isEnabled(), c.enabled) << c.counter;
        EXPECT_EQ(view->cleanButton()->isVisible(), !c.text.isEmpty()) << c.counter;
    }
    view->textInput()->setText(QString(41, 'a'));
    EXPECT_EQ(view->countTitle()->textColor(), ColorAsset("color-edit-computer-name-input-full").color());
    QTest::keyClick(view->textInput(), Qt::Key_Return);
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(view->isListening());
    // An empty name may be confirmed: the caller decides.
    view->clickDeleteButton();
    EXPECT_EQ(view->countTitle()->stringValue(), "0/40");
    QTest::keyClick(view->textInput(), Qt::Key_Return);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(view->isListening());
    popup->hide();
    testLoop().advance(1);
}

TEST_F(PopupHost, CancelClosesThenTellsWhileTheCloseButtonOnlyCloses) {
    for (const bool viaCancel : {true, false}) {
        auto* view = new EditMyComputerNameView("Office");
        auto popup = show(view);
        bool closed = false;
        popup->dismissFinishCallBack = [&] { closed = true; };
        std::vector<bool> cancelledAfterClose;
        view->cancel = [&] { cancelledAfterClose.push_back(popup->containerViewVC()->input.expired()); };
        if (viaCancel)
            view->clickCancelButton();
        else
            view->popTopBarDidClickClose();
        EXPECT_FALSE(view->isListening());
        testLoop().advance(1);
        EXPECT_TRUE(closed);
        EXPECT_EQ(cancelledAfterClose, viaCancel ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

TEST_F(PopupHost, TheDetailsPopupShowsTheServicesRowsWithoutASeparatorUnderTheLast) {
    ComputerDetailViewModel::Services services;
    auto pending = Promise<DataResponse<DeviceDetailResponse>>::pending();
    services.deviceDetail = [&](const std::string&) { return pending.first; };
    auto page = std::make_shared<ComputerDetailsViewController>("dev-1", services);
    auto popup = show(page->view(), page);
    EXPECT_EQ(page->view()->size(), QSize(500, 360));
    DataResponse<DeviceDetailResponse> reply;
    reply.data.details = {{"Model", "  Mac mini \t"}, {"Notes", "first line\n"}, {"one"}};
    pending.second.fulfill(reply);
    testLoop().drain();
    const auto& rows = page->detailView()->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->detailTitle()->stringValue(), "Mac mini");
    EXPECT_EQ(rows[1]->detailTitle()->stringValue(), "first line\n");
    EXPECT_FALSE(rows[0]->bottomLine()->isHidden());
    EXPECT_TRUE(rows[2]->bottomLine()->isHidden());
    // A row of one text keeps the cell's labels.
    EXPECT_EQ(rows[2]->infoTitle()->stringValue(), QString::fromStdString(Localizable::Home::Computer::name()));

    // The title bar's close button closes the pop-up.
    bool closed = false;
    popup->dismissFinishCallBack = [&] { closed = true; };
    page->detailView()->popTopBarDidClickClose();
    testLoop().advance(1);
    EXPECT_TRUE(closed);
}

TEST(NoDeviceGuideView, NextHidesStepOneLaterAndASecondClickWithinTheTurnDoesNothing) {
    std::vector<std::string> events;
    StatisticsEvent::setReportObserver([&](std::string_view id, const std::vector<StatisticsParam>& params) {
        events.push_back(std::string(id) + (params.empty() ? "" : " " + params[0].value.description()));
    });
    auto page = std::make_shared<NoDeviceViewController>();
    page->view()->resize(1100, 750);
    page->view()->show();
    auto* guide = page->noDeviceView();
    QTest::mouseClick(guide->stepOneView()->nextStepButton(), Qt::LeftButton);
    EXPECT_THAT(events, ElementsAre("$AppViewScreen home_guide_mac_one", "click_home_guide_next"));
    EXPECT_TRUE(guide->stepTwoView()->isVisible());
    testLoop().advance(0.3);
    EXPECT_FALSE(guide->stepOneView()->isVisible());
    EXPECT_EQ(guide->stepTwoView()->x(), 0);
    // Within 0.6 s of the turn.
    QTest::mouseClick(guide->stepTwoView()->previousStepButton(), Qt::LeftButton);
    EXPECT_EQ(events.size(), 2u);
    testLoop().advance(0.3);
    QTest::mouseClick(guide->stepTwoView()->previousStepButton(), Qt::LeftButton);
    testLoop().advance(0.3);
    EXPECT_TRUE(guide->stepOneView()->isVisible());
    EXPECT_FALSE(guide->stepTwoView()->isVisible());
    EXPECT_EQ(events.back(), "click_home_guide_previous");
    StatisticsEvent::setReportObserver(nullptr);
}

TEST(NoDeviceGuideView, TheWaitingLineStartsOnceAtTheNextPaint) {
    NoDeviceStepTwoView step;
    step.resize(1100, 750);
    // Each grab paints the view once.
    (void)step.grab();
    EXPECT_FALSE(step.isLoading());
    step.needStartLoading = true;
    (void)step.grab();
    (void)step.grab();
    EXPECT_TRUE(step.isLoading());
    EXPECT_FALSE(step.needStartLoading);
    step.stopLoadingAnimation();
    (void)step.grab();
    EXPECT_FALSE(step.isLoading());
    // Both places of the account line are filled, with nothing when the record has no phone number.
    EXPECT_EQ(step.phoneText()->stringValue().count("()"),
              QString::fromStdString(Localizable::NoDevice::StepTwo::Phone::Number::title()).count("()"));
}

// The turning image draws no frame while its window is minimised, and turns again once it is drawn.
TEST(NoDeviceGuideView, TheWaitingLineTurnsOnlyWhileItCanBeSeen) {
    QWidget window;
    window.resize(1100, 750);
    auto* step = new NoDeviceStepTwoView(&window);
    step->setGeometry(window.rect());
    window.show();
    QApplication::processEvents();
    step->startLoadingAnimation();
    testLoop().advance(0.25);
    EXPECT_NE(step->loadingImage()->rotation(), 0);

    window.showMinimized();
    QApplication::processEvents();
    testLoop().advance(2 * Ruvane::Animation::kFrameInterval);
    const double held = step->loadingImage()->rotation();
    testLoop().advance(0.4);
    EXPECT_EQ(step->loadingImage()->rotation(), held) << "frames drawn into a minimised window";
    EXPECT_TRUE(step->isLoading());

    window.showNormal();
    step->loadingImage()->update();
    QApplication::processEvents();
    testLoop().advance(0.25);
    EXPECT_NE(step->loadingImage()->rotation(), held);
    step->stopLoadingAnimation();
}

} // namespace
