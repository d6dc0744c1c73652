// The portal without its page: how a load's end is judged, the error view's layout and the retry gesture.

#include "Quillet/Classes/WebView/FeedbackNetWorkErrorView.h"
#include "Quillet/Classes/WebView/FeedbackWebViewController.h"
#include "Quillet/Quillet.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillet;

namespace {

using Result = WebViewNavigationResult;
using Outcome = Result::Outcome;
using Kind = Result::ErrorKind;

// Builds the record of an ended page load with the defaults of an ordinary one, so each case below
// spells out just what sets it apart.
Result result(Outcome outcome, std::optional<int> status, Kind kind = Kind::none, bool isErrorPage = false,
              int code = 0, QString text = {}) {
    Result made;
    made.url = QUrl(QStringLiteral("https://feedback.test/main"));
    made.outcome = outcome;
    made.httpStatus = status;
    made.errorKind = kind;
    made.isErrorPage = isErrorPage;
    // A code that is given wins, otherwise the HTTP status is used, and 0 if there is neither: the
    // 404 case gets 404, the refused connection keeps -102 and the "not http" case gets 0.
    made.errorCode = code ? code : status.value_or(0);
    made.errorText = std::move(text);
    return made;
}

TEST(FeedbackPortalLoads, OnlyAnHttp200AnswerIsASuccessAndFailuresAreToldApart) {
    // The last three fields matter for failing cases alone. "committed" means that part of the
    // page had already arrived, "refused" that an answer came but was not accepted.
    struct Case {
        const char* name;
        Result ended;
        bool fails;
        bool committed;
        bool refused;
        std::string text;
    };
    // The two network failures differ in isErrorPage: with an error page in its place nothing was
    // committed, without one the page was cut off midway. The stopped load has no error page
    // either, yet it does not count as committed. A 203 fails although the load itself succeeded.
    const Case cases[] = {
        {"200", result(Outcome::succeeded, 200), false, false, false, ""},
        {"203", result(Outcome::succeeded, 203), true, false, true, "The page answered with HTTP status 203"},
        {"not http", result(Outcome::succeeded, std::nullopt), true, false, true,
         "The page is not an answer of a web server"},
        {"404", result(Outcome::failed, 404, Kind::httpStatus), true, false, true,
         "The page answered with HTTP status 404"},
        {"500", result(Outcome::failed, 500, Kind::httpStatus), true, false, true,
         "The page answered with HTTP status 500"},
        {"refused connection",
         result(Outcome::failed, std::nullopt, Kind::network, true, -102,
                QStringLiteral("net::ERR_CONNECTION_REFUSED")),
         true, false, false, "net::ERR_CONNECTION_REFUSED"},
        {"cut short",
         result(Outcome::failed, std::nullopt, Kind::network, false, -355,
                QStringLiteral("net::ERR_INCOMPLETE_CHUNKED_ENCODING")),
         true, true, false, "net::ERR_INCOMPLETE_CHUNKED_ENCODING"},
        {"stopped", result(Outcome::stopped, std::nullopt, Kind::other, false, -3), true, false, false,
         "The page load was stopped"},
    };
    for (const auto& c : cases) {
        const auto failure = FeedbackWebViewController::loadFailure(c.ended);
        // This has to be an assertion that ends the test, because the lines below read through the
        // optional when a failure is expected.
        ASSERT_EQ(failure.has_value(), c.fails) << c.name;
        if (!failure)
            continue;
        EXPECT_EQ(failure->committed, c.committed) << c.name;
        EXPECT_EQ(failure->refusedAnswer, c.refused) << c.name;
        EXPECT_EQ(failure->error.description(), c.text) << c.name;
        EXPECT_EQ(failure->error.code(), c.ended.errorCode) << c.name;
    }
}

TEST(FeedbackNetWorkErrorView, ImageTitleAndButtonStackWithTheirGaps) {
    FeedbackNetWorkErrorView view;
    EXPECT_TRUE(view.isFullScreenEnable());
    EXPECT_EQ(view.margin(), 16);
    EXPECT_EQ(view.buttonMargin(), 16);
    EXPECT_EQ(view.centerOffset(), QPointF());
    EXPECT_EQ(view.retryButton(), nullptr);
    ASSERT_FALSE(view.reloadButtonImage()->pixmap().isNull());
    EXPECT_EQ(view.reloadButtonTitle()->palette().color(QPalette::WindowText), QColor(172, 172, 172));
    EXPECT_EQ(view.reloadButtonTitle()->alignment(), Qt::AlignCenter);

    // The text is set before the size hint is taken, since the title's height is part of it.
    view.reloadButtonTitle()->setText(QStringLiteral("Something went wrong."));
    view.show();
    const int imageHeight = view.reloadButtonImage()->sizeHint().height();
    // The view gets exactly the height it asks for, so any spare space or overlap shows up in the
    // checks of the edges.
    view.resize(400, view.sizeHint().height());
    const QRect image = view.reloadButtonImage()->geometry();
    const QRect title = view.reloadButtonTitle()->geometry();
    EXPECT_EQ(image.top(), 0);
    EXPECT_EQ(image.center().x(), view.rect().center().x());
    EXPECT_EQ(title.top(), imageHeight + 16);
    EXPECT_EQ(title.width(), 400);
    // QRect's bottom is the last row inside the rectangle, top + height - 1, so the edge below it
    // is one more.
    EXPECT_EQ(view.height(), title.bottom() + 1);

    // Created without a parent. Setting it makes the view its parent, and Qt then deletes the
    // button along with the view.
    auto* button = new QPushButton(QStringLiteral("Retry"));
    view.setRetryButton(button);
    view.setMargin(10);
    view.setButtonMargin(24);
    // The hint is taken again because the button and both new gaps change the height needed.
    view.resize(400, view.sizeHint().height());
    EXPECT_EQ(button->parentWidget(), &view);
    EXPECT_EQ(view.reloadButtonTitle()->geometry().top(), imageHeight + 10);
    // The gap above the button is its own 24, counted from the title's lower edge, while the other
    // margin of 10 sits between image and title.
    EXPECT_EQ(button->geometry().top(), view.reloadButtonTitle()->geometry().bottom() + 1 + 24);
    EXPECT_EQ(button->geometry().center().x(), view.rect().center().x());
    EXPECT_EQ(view.height(), button->geometry().bottom() + 1);
}

// A host whose token answer the test decides.
class TokenHost final : public FeedbackDataSource, public FeedbackDelegate {
public:
    bool refuse = true;
    int asked = 0;
    std::vector<std::optional<std::string>> firstLoads;
    // Answers before returning and always with an error, so the load chain ends at its first step
    // and no page is requested. The counter shows how often the chain was started.
    void responseToken(TokenAnswer answer) override {
        ++asked;
        answer(std::nullopt, Error("Test", 1, "refused"));
    }
    void logFileModels(FeedbackPortalController&, std::function<void(FeedbackLogFiles)> done) override { done({}); }
    // Keeps each report, including those without an address, so a test can check both how many
    // came and what they carried.
    void didFinishFirstLoad(FeedbackPortalController&, const std::optional<std::string>& url) override {
        firstLoads.push_back(url);
    }
};

class FeedbackPortalErrorTest : public testing::Test {
protected:
    void SetUp() override {
        // The shared object outlives a single test, so each test starts with a fresh one that has
        // its own host attached.
        Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
        Quillet::Quillet::shared()->dataSource = host;
        Quillet::Quillet::shared()->delegate = host;
    }
    void TearDown() override {
        // The portal goes first, then the loop runs what its destruction left queued while the
        // shared object still has its host. Replacing the shared object before that would change
        // what this late work finds.
        portal.reset();
        testLoop().drain();
        Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
    }
    // The size is fixed because the position checks calculate with 716 by 508. Draining afterwards
    // lets the token refusal reach the error view.
    void open() {
        portal->resize(716, 508);
        portal->show();
        testLoop().drain();
    }

    std::shared_ptr<TokenHost> host = std::make_shared<TokenHost>();
    std::unique_ptr<FeedbackWebViewController> portal = std::make_unique<FeedbackWebViewController>();
};

TEST_F(FeedbackPortalErrorTest, ARefusedTokenShowsTheErrorCentredByItsOffsetAndAClickRetries) {
    portal->errorEmptyView().reloadButtonTitle()->setText(QStringLiteral("Something went wrong."));
    portal->errorEmptyView().setCenterOffset(QPointF(0, -40));
    open();
    ASSERT_TRUE(portal->isShowingError());
    EXPECT_EQ(host->asked, 1);
    // A chain that ends in a refusal still counts as a finished first load, reported without an
    // address.
    EXPECT_EQ(host->firstLoads, (std::vector<std::optional<std::string>>{std::nullopt}));
    QWidget* view = portal->errorEmptyView().view();
    // The control that takes the click covers the whole portal, not just the error view in its
    // middle.
    EXPECT_EQ(portal->emptyTapControl()->geometry(), portal->rect());
    EXPECT_EQ(view->width(), 716);
    // Centred on the area's centre, 40 higher.
    EXPECT_NEAR(view->y() + view->height() / 2.0, 508 / 2.0 - 40, 1);
    EXPECT_GT(view->height(), 0);
    EXPECT_FALSE(portal->webPageRequest());

    // Anywhere on the area: the whole chain runs again, and the refusal shows the error again.
    QTest::mouseClick(portal->emptyTapControl(), Qt::LeftButton, {}, QPoint(5, 5));
    testLoop().drain();
    EXPECT_EQ(host->asked, 2);
    EXPECT_TRUE(portal->isShowingError());
    // The retry reports its end again, so the host hears of two loads in all.
    EXPECT_EQ(host->firstLoads.size(), 2u);
}

TEST_F(FeedbackPortalErrorTest, WithoutTheFullScreenRetryAClickOnTheAreaDoesNothing) {
    // Turns off the retry by clicking the area; the error itself must still appear.
    portal->errorEmptyView().setFullScreenEnable(false);
    open();
    ASSERT_TRUE(portal->isShowingError());
    QTest::mouseClick(portal->emptyTapControl(), Qt::LeftButton, {}, QPoint(5, 5));
    testLoop().drain();
    // The one request is from opening the portal, so the click started nothing.
    EXPECT_EQ(host->asked, 1);
}

} // namespace
