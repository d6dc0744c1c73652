/*
 * Drives the Google sign-in page with synthetic mouse events in a real window and checks what the
 * user would see: button colours, links, loading overlay, toast and failure alert. The fixture
 * builds the controller over a view model whose outside calls are lambdas, and a fake client holds
 * a sign-in open until the test calls its pending callback. Animations follow the test loop's
 * clock, so tests move time with advance() and run queued work with drain(), while processEvents()
 * serves Qt's own queue.
 */
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/Tools/MyToast.h"
#include "Extension/QtHexColor.h"
#include "Module/Login/Velkor/Controller/VelkorLoginView.h"
#include "Module/Login/Velkor/Controller/VelkorLoginViewController.h"
#include "Module/Login/Velkor/ViewModel/VelkorLoginViewModel.h"
#include "tests/Module/Login/FakeSignInClient.h"
#include "tests/Module/Login/LoginTestFixture.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

void mouse(QWidget* target, QEvent::Type type, QPoint at) {
    // The event names the button that caused it and then the buttons still held, so a release
    // carries LeftButton first and NoButton second.
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs the handlers before it returns and takes no ownership, so the event can live
    // on the stack and the result can be checked on the next line.
    QApplication::sendEvent(target, &event);
}

void enter(QWidget* target) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(target->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(target, &event);
}

void leave(QWidget* target) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(target, &event);
}

// Whether some row of the link, as laid out on the page, is inked from edge to edge: the underline; text never is.
bool drawsUnderline(QWidget* link) {
    QImage image(link->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background, so unpainted pixels keep the
    // transparent fill and alpha alone tells ink from ground.
    link->render(&image, {}, {}, QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y) {
        // A pixel counts as ink above alpha 128. In a link 60 pixels wide, a row with 59 such
        // pixels is not an underline, and a line still fading in is found only once it is more
        // than half opaque.
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        if (inked == image.width())
            return true;
    }
    return false;
}

// The page in a window of its own, with a held sign-in client and the events recorded.
class GoogleSignInPage : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        VelkorLoginViewModel::Dependencies d;
        d.client = client;
        // The lambda reads the flag when it is called, so a test can go offline after the page has
        // been built.
        d.isNetworkReachable = [this] { return reachable; };
        d.track = [this](const TrackProtocol& event) { events.push_back(event.eventName()); };
        // Only the promise half is kept, so the service step cannot complete in these tests. Those
        // that end an attempt do so at the client.
        d.googleSignInAuth = [](const std::string&) { return Promise<LoginResponse>::pending().first; };
        d.setupRootWindow = [](bool) {};
        d.setCrashReporterUser = [](const std::string&) {};
        controller = std::make_shared<VelkorLoginViewController>(VelkorLoginViewModel::make(d));
        window = std::make_unique<QWidget>();
        window->resize(VelkorLoginViewController::kWidth, VelkorLoginViewController::kHeight);
        controller->view()->setParent(window.get());
        controller->view()->resize(window->size());
        // The window is shown after the view is in place, because a child added to a visible
        // window stays hidden until it is shown itself.
        window->show();
        page = controller->velkorLoginView()->hostingView();
        // A null page is a fatal failure here, and GoogleTest then skips the test body, so the
        // tests can use the pointer without checking it.
        ASSERT_TRUE(page);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The controller goes before the window. setParent made its view a child of the window,
        // and a QWidget deletes its children, so the other order would destroy the view while the
        // controller still refers to it.
        controller.reset();
        window.reset();
        LoginTest::TearDown();
    }

    // Saves the window when a folder for the pictures is named (the Xvfb run of the closing note).
    void picture(const char* name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        if (!folder)
            return;
        QDir().mkpath(folder);
        QApplication::processEvents();
        window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
    }

    std::shared_ptr<FakeSignInClient> client = std::make_shared<FakeSignInClient>();
    std::shared_ptr<VelkorLoginViewController> controller;
    std::unique_ptr<QWidget> window;
    // Borrowed from the controller, so it is valid only until TearDown resets that.
    VelkorLoginView* page = nullptr;
    std::vector<std::string> events;
    bool reachable = true;
};

TEST_F(GoogleSignInPage, ComesUpIdleAndReportsItsLoadOnce) {
    picture("google-page-idle");
    // ElementsAre compares the whole list, so a second report caused by showing or laying out the
    // window would fail here.
    EXPECT_THAT(events, testing::ElementsAre("login_show"));
    EXPECT_EQ(controller->pageTitle(), "login");
    EXPECT_TRUE(page->googleButton()->isEnabled());
    EXPECT_FALSE(page->overlay()->shouldShow());
    EXPECT_EQ(page->googleButton()->size(), QSize(316, 40));
    EXPECT_EQ(page->googleButton()->x(), (VelkorLoginViewController::kWidth - 316) / 2);
}

TEST_F(GoogleSignInPage, TheButtonLooksFollowTheMouseAndAClickStartsTheSignIn) {
    auto* button = page->googleButton();
    const QColor grey = hexColor(u"#757575");
    EXPECT_EQ(button->currentBorder().rgb(), grey.rgb());
    // rgb() leaves the alpha out, so it is checked apart, with a tolerance because QColor does not
    // store 0.45 exactly.
    EXPECT_NEAR(button->currentBorder().alphaF(), 0.45, 0.01);
    EXPECT_EQ(button->currentBackground(), QColor(Qt::white));

    enter(button);
    EXPECT_EQ(button->currentBorder().rgb(), hexColor(u"#0B66DD").rgb());
    EXPECT_NEAR(button->currentBorder().alphaF(), 0.3, 0.01);

    mouse(button, QEvent::MouseButtonPress, QPoint(20, 20));
    // The pressed colours come in over a tenth of a second.
    EXPECT_EQ(button->currentBackground(), QColor(Qt::white));
    testLoop().advance(VelkorLoginView::GoogleButton::kPressFade / 2);
    EXPECT_NE(button->currentBackground(), QColor(Qt::white));
    EXPECT_NE(button->currentBackground(), hexColor(u"#EEEEEE"));
    // The extra 1e-9 carries the clock just past the end of the fade, where rounding of two halves
    // could otherwise stop short.
    testLoop().advance(VelkorLoginView::GoogleButton::kPressFade / 2 + 1e-9);
    EXPECT_EQ(button->currentBackground(), hexColor(u"#EEEEEE"));
    EXPECT_EQ(button->currentBorder(), hexColor(u"#EEEEEE"));
    picture("google-page-pressed");
    // The release inside the button completes the click. The border still has to return to its
    // idle 0.45 afterwards, although the button ends up disabled.
    mouse(button, QEvent::MouseButtonRelease, QPoint(20, 20));
    leave(button);
    testLoop().advance(VelkorLoginView::GoogleButton::kPressFade + 1e-9);
    EXPECT_NEAR(button->currentBorder().alphaF(), 0.45, 0.01);

    EXPECT_EQ(client->signIns, 1);
    EXPECT_THAT(events, testing::ElementsAre("login_show", "login_click"));
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(GoogleSignInPage, WhileSigningInTheOverlayTakesTheClicksAndTheCardTurnsOnceASecond) {
    mouse(page->googleButton(), QEvent::MouseButtonPress, QPoint(20, 20));
    mouse(page->googleButton(), QEvent::MouseButtonRelease, QPoint(20, 20));
    auto* overlay = page->overlay();
    ASSERT_TRUE(overlay->shouldShow());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(overlay->geometry(), page->rect());
    EXPECT_EQ(overlay->cardRect().size(), QSize(80, 80));
    // The card's centre lies 50 pixels above the middle: on a page 600 high the top would be 300 -
    // 40 - 50 = 210.
    EXPECT_EQ(overlay->cardRect().top(), page->height() / 2 - 40 - 50);
    EXPECT_EQ(overlay->cardRect().left(), page->width() / 2 - 40);

    testLoop().advance(0.25);
    EXPECT_DOUBLE_EQ(overlay->opacity(), 1.0);
    // One turn a second gives 90 degrees after 0.25 s and 270 after 0.75 s. The tolerance of 10
    // degrees equals about 0.03 s of clock steps.
    EXPECT_NEAR(overlay->rotation(), 90, 10);
    testLoop().advance(0.5);
    EXPECT_NEAR(overlay->rotation(), 270, 10);
    picture("google-page-loading");

    // The attempt ends: out in 0.2 s, clicks pass again after the same delay.
    client->pending(std::nullopt, GoogleSignInError::make(GoogleSignInError::canceled, "cancelled"));
    // The button works again at once, while shouldShow() stays true until the fade is over. The
    // first check falls at 0.1 s, halfway through, and the second at 0.25 s, past both the fade
    // and the delay.
    testLoop().drain();
    EXPECT_TRUE(page->googleButton()->isEnabled());
    EXPECT_TRUE(overlay->shouldShow());
    testLoop().advance(0.1);
    EXPECT_GT(overlay->opacity(), 0.0);
    EXPECT_LT(overlay->opacity(), 1.0);
    testLoop().advance(0.15);
    EXPECT_FALSE(overlay->shouldShow());
    EXPECT_EQ(overlay->rotation(), 0);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(GoogleSignInPage, AnOfflineClickShowsTheToastAndNoOverlay) {
    reachable = false;
    mouse(page->googleButton(), QEvent::MouseButtonPress, QPoint(20, 20));
    mouse(page->googleButton(), QEvent::MouseButtonRelease, QPoint(20, 20));
    EXPECT_TRUE(controller->myToast().isShowingToast());
    EXPECT_FALSE(page->overlay()->shouldShow());
    EXPECT_TRUE(page->googleButton()->isEnabled());
    EXPECT_EQ(client->signIns, 0);
    // Timers the toast has set within these five seconds fire while the page still exists.
    testLoop().advance(5);
}

TEST_F(GoogleSignInPage, TheAgreementTextIsCutIntoFiveParts) {
    // Short texts are padded to five parts, but longer ones are not cut: six parts stay six. An
    // empty part keeps its place, since dropping it from "A||C|D|E" would move C, D and E one
    // position forward.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"A|B|C|D|E", {"A", "B", "C", "D", "E"}},
        {"A||C|D|E", {"A", "", "C", "D", "E"}},
        {"A|B", {"A", "B", "", "", ""}},
        {"", {"", "", "", "", ""}},
        {"A|B|C|D|E|F", {"A", "B", "C", "D", "E", "F"}},
    };
    for (const auto& [text, parts] : cases)
        EXPECT_EQ(VelkorLoginView::agreementParts(text), parts) << text.toStdString();
    ASSERT_EQ(page->agreementLabels().size(), 3);
    // With QLabel's default format, a text that looks like markup would be shown as rich text.
    EXPECT_EQ(page->agreementLabels()[0]->textFormat(), Qt::PlainText);
}

TEST_F(GoogleSignInPage, LinksShowTheirUnderlineWhileHoveredOrPressed) {
    using Style = VelkorLoginView::LinkButtonStyle;
    EXPECT_FALSE(Style::showsUnderline(false, false));
    EXPECT_TRUE(Style::showsUnderline(false, true));
    EXPECT_TRUE(Style::showsUnderline(true, false));
    EXPECT_EQ(Style::text(true, true), hexColor(u"#0B66DD"));
    EXPECT_NEAR(Style::text(false, true).alphaF(), 0.8, 0.01);
    EXPECT_EQ(Style::text(false, false), hexColor(u"#3A7BFC"));
    for (auto* link : {page->userAgreementLink(), page->privacyPolicyLink()}) {
        EXPECT_FALSE(drawsUnderline(link));
        enter(link);
        EXPECT_TRUE(link->isHovered());
        // The hover look fades in and out over 0.15 s.
        EXPECT_FALSE(drawsUnderline(link)) << "hovered, before the fade";
        // isHovered() changes at once but the drawn line follows the fade, so the clock has to
        // pass kHoverFade before the underline can be found.
        testLoop().advance(VelkorLoginView::LinkButton::kHoverFade + 1e-9);
        EXPECT_EQ(link->hoverProgress(), 1);
        EXPECT_TRUE(drawsUnderline(link)) << "hovered";
        leave(link);
        EXPECT_FALSE(link->isHovered());
        testLoop().advance(VelkorLoginView::LinkButton::kHoverFade + 1e-9);
        EXPECT_FALSE(drawsUnderline(link));
        // No time is advanced after this: the pressed underline has to appear without waiting for
        // the hover fade.
        link->setDown(true);
        EXPECT_TRUE(drawsUnderline(link)) << "pressed";
        link->setDown(false);
    }
}

} // namespace

namespace {

// The failure alert of a sign-in comes only while its window is on the screen: one the user closed meanwhile
// leaves nothing behind to appear later on an empty screen.
TEST_F(GoogleSignInPage, AFailedSignInAlertsOnlyWhileItsWindowIsShown) {
    for (const bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile ? "closed" : "shown");
        window->show();
        QApplication::processEvents();
        mouse(page->googleButton(), QEvent::MouseButtonPress, QPoint(20, 20));
        mouse(page->googleButton(), QEvent::MouseButtonRelease, QPoint(20, 20));
        // close() only hides this window, as WA_DeleteOnClose is not set, so the page is still
        // alive when the failure arrives.
        if (closedMeanwhile)
            window->close();
        client->pending(std::nullopt, GoogleSignInError::make(GoogleSignInError::timedOut, "no answer"));
        testLoop().drain();
        QApplication::processEvents();
        // The alerts are gathered first and closed later, because closing one can change the set
        // of top-level widgets.
        std::vector<QMessageBox*> alerts;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* alert = qobject_cast<QMessageBox*>(top); alert && alert->isVisible())
                alerts.push_back(alert);
        EXPECT_EQ(alerts.empty(), closedMeanwhile);
        // An alert left open would be counted again in the next round.
        for (QMessageBox* alert : alerts)
            alert->done(0);
        // One second outlasts the overlay's fade, so the next round starts from an idle page.
        testLoop().advance(1);
    }
}

} // namespace
