#include "Common/Tools/LoadingView.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseViewController.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NetworkReachability.h"
#include "Common/UI/PageViewReporting.h"
#include "Common/UI/SheetAttachment.h"
#include "Platform/Error.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacNavigationController.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct LoginPage final : BaseViewController {
    std::optional<std::string> pageTitle() const override { return "login"; }
};

struct Reported {
    std::vector<std::pair<std::string, PageViewReporting::Params>> events;
    Reported() {
        PageViewReporting::setReporter([this](const std::string& id, const PageViewReporting::Params& params) {
            events.emplace_back(id, params);
        });
    }
    ~Reported() { PageViewReporting::setReporter({}); }
};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TEST(BaseViewController, ReportsAPageViewOnEveryAppearance) {
    Reported reported;
    auto login = std::make_shared<LoginPage>();
    login->view()->show();
    login->view()->hide();
    login->view()->show();
    const PageViewReporting::Params titled{{"$title", "login"}};
    ASSERT_EQ(reported.events.size(), 2u);
    for (const auto& [id, params] : reported.events) {
        EXPECT_EQ(id, "$AppViewScreen");
        EXPECT_EQ(params, titled);
    }

    reported.events.clear();
    BaseViewController plain;
    plain.view()->show();
    ASSERT_EQ(reported.events.size(), 1u);
    EXPECT_EQ(reported.events[0].first, "$AppViewScreen");
    EXPECT_TRUE(reported.events[0].second.empty());
}

TEST(BaseViewController, TheRootViewIsABaseViewWithThePageBackground) {
    BaseViewController page;
    auto* root = dynamic_cast<BaseView*>(page.view());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->wantsLayer());
    EXPECT_TRUE(root->layer().backgroundColor.has_value());
}

TEST(BaseViewController, BackPopsWithTheSlideUnlessTurnedOff) {
    auto root = std::make_shared<BaseViewController>();
    root->view()->resize(300, 200);
    auto stack = std::make_shared<Ruvane::MacNavigationController>(root);
    root->clickBackButton();
    EXPECT_EQ(stack->controllers().size(), 1u);

    auto above = std::make_shared<BaseViewController>();
    stack->pushViewController(above, false);
    above->clickBackButton();
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(root->view()->x(), -300); // sliding in from the left
    testLoop().advance(0.5);
    EXPECT_EQ(root->view()->x(), 0);

    auto quick = std::make_shared<BaseViewController>();
    quick->setBackAnimate(false);
    stack->pushViewController(quick, false);
    quick->clickBackButton();
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(root->view()->pos(), QPoint(0, 0));
    EXPECT_EQ(root->view()->parentWidget(), stack->view());

    BaseViewController loose;
    loose.clickBackButton();
}

TEST(BaseViewController, LoadingGoesOverThePageAndItsTextChangesInPlace) {
    BaseViewController page;
    page.view()->resize(400, 300);
    page.view()->show();
    page.showLoading("Working", 90);
    EXPECT_EQ(page.myToast().loadingBackView()->parentWidget(), page.view());
    page.updateLoadingText("Almost");
    EXPECT_EQ(page.myToast().loadingView()->label()->stringValue(), "Almost");
    EXPECT_EQ(page.myToast().loadingBackView()->parentWidget(), page.view());
    page.hideLoading();
    EXPECT_EQ(page.myToast().loadingBackView()->parentWidget(), nullptr);
}

TEST(ErrorAlert, TextsFollowTheNetworkAndWhatIsGiven) {
    const ErrorAlertTexts defaults{q(Localizable::Common::Error::Alert::title()),
                                   q(Localizable::Common::Error::Alert::message()),
                                   q(Localizable::Common::Error::Alert::cancel())};
    const Error failure("Test", 3, "disk full");
    const Error silent("Test", 4, "");
    struct Case {
        std::optional<QString> title, message, button;
        std::optional<Error> error;
        bool check, reachable;
        ErrorAlertTexts expected;
    } cases[] = {
        {"T", "M", std::nullopt, std::nullopt, true, false, defaults},
        {"T", "M", std::nullopt, std::nullopt, true, true, {"T", "M", defaults.button}},
        {"T", "M", "B", std::nullopt, false, false, {"T", "M", "B"}},
        {std::nullopt, std::nullopt, std::nullopt, failure, true, true, {defaults.title, "disk full", defaults.button}},
        {std::nullopt, std::nullopt, std::nullopt, silent, true, true, defaults},
        {"", "", "", failure, false, true, {defaults.title, "disk full", defaults.button}},
        {std::nullopt, "M", std::nullopt, failure, false, true, {defaults.title, "M", defaults.button}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorAlertTexts(c.title, c.message, c.button, c.error, c.check, c.reachable), c.expected);
}

TEST(Alert, TheCompletionGetsTheIndexOfThePressedButton) {
    QWidget window;
    window.show();
    for (int pressed : {0, 1}) {
        int got = -1;
        QMessageBox* alert = showAlert(&window, "Remove?", "It cannot be undone.", std::nullopt, {"Cancel", "Remove"},
                                       [&](int index) { got = index; });
        const QString title = pressed == 0 ? "Cancel" : "Remove";
        for (QAbstractButton* button : alert->buttons()) {
            if (button->text() == title)
                button->click();
        }
        EXPECT_EQ(got, pressed);
    }
}

TEST(Alert, IsASheetHangingBelowTheTitleAreaOfItsWindowAndFollowsIt) {
    QWidget window;
    window.setGeometry(100, 120, 600, 400);
    QWidget* page = new QWidget(&window);
    window.show();
    QMessageBox* alert = showAlert(page, "Take over?", "Someone is using it.", std::nullopt, {"Take Over", "No"}, {});
    EXPECT_EQ(SheetAttachment::shownSheet(&window), alert);
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no frame or title of its own";
    EXPECT_FALSE(alert->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(alert->parentWidget(), page);
    const auto hangsFromTop = [&] {
        EXPECT_EQ(alert->geometry().top(), window.geometry().top() + SheetAttachment::kTitleAreaHeight);
        EXPECT_LE(std::abs(alert->geometry().center().x() - window.geometry().center().x()), 1);
    };
    hangsFromTop();
    window.move(150, 160);
    hangsFromTop();
    alert->buttons()[1]->click();
}

// A sheet hangs under its window's title area wherever the window stands: a window moved low keeps its sheet under
// its title, the sheet's bottom off the screen, rather than floating above the window.
TEST(Alert, ASheetHangsUnderTheTitleAreaWhereverItsWindowStands) {
    const QRect screen(0, 0, 1440, 900);
    const struct {
        const char* where;
        QRect window;
        QSize sheet;
        QPoint expected;
    } cases[] = {
        {"in the middle", {200, 100, 1000, 700}, {600, 400}, {400, 148}},
        {"moved low, its bottom off the screen", {200, 500, 1000, 700}, {600, 600}, {400, 548}},
        {"its title area at the screen's foot", {200, 860, 1000, 700}, {600, 600}, {400, 908}},
        {"half off the left edge", {-600, 100, 1000, 700}, {600, 400}, {0, 148}},
        {"above the screen's top", {200, -100, 1000, 700}, {600, 400}, {400, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetAttachment::placement(c.window, c.sheet, SheetAttachment::kTitleAreaHeight, screen), c.expected)
            << c.where;
}

// An alert the program ends while the user works in another window leaves the keyboard there.
TEST(Alert, EndedWhileAnotherWindowIsActiveItLeavesThatWindowActive) {
    QWidget window;
    window.show();
    QWidget other;
    other.show();
    QMessageBox* alert = showAlert(&window, "Restarting", "", std::nullopt, {"OK"}, {});
    QApplication::processEvents();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    alert->buttons()[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

// An alert the program ends by itself gives the keyboard back to its window only when the alert had it: not while
// the user types in another program, nor in another window of this one.
TEST(Alert, EndedByTheProgramItActivatesItsWindowOnlyWhenItHadTheKeyboard) {
    enum class Keyboard { alert, anotherProgram, anotherWindow };
    const struct {
        const char* where;
        Keyboard keyboard;
    } cases[] = {{"in the alert", Keyboard::alert},
                 {"in another program", Keyboard::anotherProgram},
                 {"in another window", Keyboard::anotherWindow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget window;
        window.show();
        QWidget other;
        other.show();
        QMessageBox* alert = showAlert(&window, "Restarting", "", std::nullopt, {"OK"}, {});
        QApplication::processEvents();
        QWidget* const keyboard = c.keyboard == Keyboard::alert           ? alert
                                  : c.keyboard == Keyboard::anotherWindow ? &other
                                                                          : nullptr;
        QApplication::setActiveWindow(alert);
        QApplication::processEvents();
        QApplication::setActiveWindow(keyboard);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), keyboard);
        alert->done(0);
        QApplication::processEvents();
        QWidget* const expected = c.keyboard == Keyboard::alert ? &window : keyboard;
        EXPECT_EQ(QApplication::activeWindow(), expected);
    }
}

TEST(Alert, TextsFromOutsideAreNeverReadAsMarkup) {
    QWidget window;
    window.show();
    QMessageBox* alert = showAlert(&window, "<b>Device</b>", "<a href='x'>details</a>", std::nullopt, {"OK"}, {});
    int labels = 0;
    for (QLabel* label : alert->findChildren<QLabel*>()) {
        if (label->text().contains('<')) {
            ++labels;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    EXPECT_EQ(labels, 2);
    alert->buttons()[0]->click();
}

TEST(ErrorAlert, ShowsOnTheActiveWindowOnlyAfterAHop) {
    NetworkReachability::setProbe([] { return std::optional<bool>(true); });
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    showErrorAlert(std::nullopt, QString("Try later"), std::nullopt, std::nullopt, true);
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());
    testLoop().drain();
    const auto alerts = window.findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->informativeText(), "Try later");
    EXPECT_EQ(alerts[0]->buttons().size(), 1);
    alerts[0]->buttons()[0]->click();
    NetworkReachability::setProbe({});
}
