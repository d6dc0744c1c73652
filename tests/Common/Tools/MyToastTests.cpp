#include "Common/Tools/LoadingView.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NetworkReachability.h"
#include "Common/UI/ToastUI.h"
#include "Platform/Error.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

std::vector<ToastUI*> toastsIn(MyToast& presenter) {
    std::vector<ToastUI*> out;
    for (QObject* child : presenter.toastBackView()->children()) {
        if (auto* toast = dynamic_cast<ToastUI*>(child))
            out.push_back(toast);
    }
    return out;
}

struct Presenter : testing::Test {
    QWidget page;
    MyToast presenter;
    Presenter() {
        page.resize(600, 400);
        page.show();
    }
    ~Presenter() override { NetworkReachability::setProbe({}); }

    void show(const QString& text, std::function<void()> completion = {}, double duration = 1) {
        presenter.showToast(text, std::nullopt, &page, true, ToastLevel::noIcon, duration, 80, true,
                            std::move(completion));
    }
};

} // namespace

TEST_F(Presenter, ASecondRequestWhileOneShowsIsDropped) {
    int first = 0, second = 0;
    show("first", [&] { ++first; });
    show("second", [&] { ++second; });
    ASSERT_EQ(toastsIn(presenter).size(), 1u);
    EXPECT_EQ(toastsIn(presenter)[0]->label()->stringValue(), "first");
    testLoop().advance(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(Presenter, AOneSecondToastFadesInStaysAndIsGoneAtOnePointSix) {
    int completions = 0;
    show("saved", [&] { ++completions; });
    ToastUI* toast = toastsIn(presenter).at(0);
    EXPECT_EQ(toast->alphaValue(), 0);
    testLoop().advance(0.3);
    EXPECT_EQ(toast->alphaValue(), 1);
    testLoop().advance(0.99);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(toast->alphaValue(), 1);
    testLoop().advance(0.02); // 1.31 s
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(presenter.isShowingToast());
    testLoop().advance(0.28); // 1.59 s
    EXPECT_TRUE(presenter.isShowingToast());
    EXPECT_EQ(presenter.toastBackView()->parentWidget(), &page);
    testLoop().advance(0.02); // 1.61 s
    EXPECT_FALSE(presenter.isShowingToast());
    EXPECT_EQ(presenter.toastBackView()->parentWidget(), nullptr);
    EXPECT_TRUE(toastsIn(presenter).empty());
    EXPECT_EQ(completions, 1);
}

TEST_F(Presenter, ANextToastIsAcceptedOnceTheLastHasFadedOut) {
    show("one");
    testLoop().advance(1.61);
    show("two");
    ASSERT_EQ(toastsIn(presenter).size(), 1u);
    EXPECT_EQ(toastsIn(presenter)[0]->label()->stringValue(), "two");
}

TEST_F(Presenter, ACoveringToastHangsBelowTheTopAndStaysWithinNineTenthsOfTheWidth) {
    show(QString("a rather long message ").repeated(20));
    ToastUI* toast = toastsIn(presenter).at(0);
    EXPECT_EQ(presenter.toastBackView()->geometry(), page.rect());
    EXPECT_EQ(toast->y(), 80);
    EXPECT_LE(toast->width(), 540);
    EXPECT_NEAR(toast->x() + toast->width() / 2.0, 300, 1);
    // The text wrapped instead of running past the limit.
    EXPECT_GT(toast->height(), 60);
}

TEST_F(Presenter, ANonCoveringContainerIsExactlyTheToast) {
    presenter.showToast("short", std::nullopt, &page, true, ToastLevel::haveIconWithCorrect, 1, 24, false);
    ToastUI* toast = toastsIn(presenter).at(0);
    const QRect back = presenter.toastBackView()->geometry();
    EXPECT_EQ(back.y(), 24);
    EXPECT_EQ(back.size(), toast->size());
    EXPECT_EQ(toast->pos(), QPoint(0, 0));
    EXPECT_NEAR(back.x() + back.width() / 2.0, 300, 1);
}

TEST_F(Presenter, AnAttributedTextWinsOverThePlainOne) {
    presenter.showToast("plain", Ruvane::AttributedString("styled"), &page, true, ToastLevel::noIcon, 1, 80, true);
    EXPECT_EQ(toastsIn(presenter).at(0)->label()->stringValue(), "styled");
    EXPECT_TRUE(toastsIn(presenter).at(0)->label()->hasAttributedValue());
}

TEST_F(Presenter, WithoutAutoHideTheToastStaysButThePresenterIsFreeAgain) {
    int completions = 0;
    presenter.showToast("stays", std::nullopt, &page, false, ToastLevel::noIcon, 1, 80, true, [&] { ++completions; });
    testLoop().advance(0.3);
    EXPECT_FALSE(presenter.isShowingToast());
    show("beside");
    EXPECT_EQ(toastsIn(presenter).size(), 2u);
    testLoop().advance(10);
    EXPECT_TRUE(toastsIn(presenter).empty());
    EXPECT_EQ(completions, 0);
}

TEST_F(Presenter, TheErrorToastShowsTheNoNetworkTextWhileOffline) {
    NetworkReachability::setProbe([] { return std::optional<bool>(false); });
    presenter.showError(&page, Error("Test", 7, "the service said no"));
    EXPECT_TRUE(toastsIn(presenter).empty()); // it hops to the main queue first
    testLoop().drain();
    ToastUI* toast = toastsIn(presenter).at(0);
    EXPECT_EQ(toast->label()->stringValue(), QString::fromStdString(Localizable::Error::networkNotAvailable()));
    EXPECT_EQ(toast->level(), ToastLevel::haveIconWithWarn);
    testLoop().advance(1.61);
    EXPECT_FALSE(presenter.isShowingToast());
}

TEST_F(Presenter, TheErrorToastShowsTheErrorWhileOnlineAndCountsNoProbeAsOffline) {
    NetworkReachability::setProbe([] { return std::optional<bool>(true); });
    presenter.showError(&page, Error("Test", 7, "the service said no"));
    testLoop().drain();
    EXPECT_EQ(toastsIn(presenter).at(0)->label()->stringValue(), "the service said no");
    testLoop().advance(2);

    NetworkReachability::setProbe([] { return std::optional<bool>(); });
    presenter.showError(&page, Error("Test", 7, "the service said no"));
    testLoop().drain();
    EXPECT_EQ(toastsIn(presenter).at(0)->label()->stringValue(),
              QString::fromStdString(Localizable::Error::networkNotAvailable()));
}

TEST(ToastUI, LevelsPlaceTheIconAndTheTextByTheirInsets) {
    const auto height = [](double) { return 22.0; };
    const auto plain = ToastUI::layoutFor(std::nullopt, 100, height, 1000);
    EXPECT_FALSE(plain.icon);
    EXPECT_EQ(plain.label.x, 20);
    EXPECT_EQ(plain.size.width, 140);
    EXPECT_EQ(plain.size.height, 46);

    const auto warn = ToastUI::layoutFor(Ruvane::Size{20, 20}, 100, height, 1000);
    ASSERT_TRUE(warn.icon);
    EXPECT_EQ(warn.icon->x, 12);
    EXPECT_GE(warn.label.x - warn.icon->maxX(), 8);
    EXPECT_EQ(warn.size.width - warn.label.maxX(), 20);

    ToastUI toast;
    toast.label()->setStringValue("careful");
    toast.setup(ToastLevel::haveIconWithWarn);
    EXPECT_EQ(toast.icon()->parentWidget(), toast.stackView());
    ToastUI bare;
    bare.label()->setStringValue("plain");
    bare.setup(ToastLevel::noIcon);
    EXPECT_EQ(bare.icon(), nullptr);
    for (auto* child : bare.findChildren<QWidget*>())
        EXPECT_EQ(dynamic_cast<Ruvane::ImageView*>(child), nullptr);
    EXPECT_EQ(bare.label()->parentWidget(), bare.stackView());
}

TEST(ToastUI, EveryToastOwnsItsIconAndTextWhateverItsLevel) {
    // Each part reports its end; a toast must take all of them with it.
    for (const auto level : {ToastLevel::noIcon, ToastLevel::haveIconWithCorrect, ToastLevel::haveIconWithError}) {
        int destroyed = 0;
        {
            ToastUI toast;
            QObject::connect(toast.label(), &QObject::destroyed, [&] { ++destroyed; });
            if (toast.icon())
                QObject::connect(toast.icon(), &QObject::destroyed, [&] { ++destroyed; });
            toast.label()->setStringValue("notice");
            toast.setup(level);
        }
        EXPECT_EQ(destroyed, 2) << int(level);
    }
    // A toast never set up owns them too.
    int destroyed = 0;
    {
        ToastUI unused;
        QObject::connect(unused.label(), &QObject::destroyed, [&] { ++destroyed; });
        QObject::connect(unused.icon(), &QObject::destroyed, [&] { ++destroyed; });
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(LoadingBox, ShowingOnAnotherViewMovesTheOneBox) {
    QWidget first, second;
    first.resize(300, 200);
    second.resize(500, 300);
    MyToast presenter;
    presenter.showLoading(&first);
    presenter.showLoading(&second);
    EXPECT_EQ(presenter.loadingBackView()->parentWidget(), &second);
    EXPECT_EQ(presenter.loadingView()->parentWidget(), presenter.loadingBackView());
    EXPECT_EQ(presenter.loadingBackView()->geometry(), second.rect());
    EXPECT_EQ(presenter.loadingView()->geometry(), QRect(210, 110, 80, 80));
    presenter.hideLoading();
    EXPECT_EQ(presenter.loadingBackView()->parentWidget(), nullptr);
    EXPECT_EQ(presenter.loadingView()->parentWidget(), nullptr);
    presenter.hideLoading();
}

TEST(LoadingBox, TextLayoutThenPlainLayout) {
    QWidget page;
    page.resize(400, 400);
    page.show();
    MyToast presenter;
    presenter.showLoading(&page, "Loading", 90);
    LoadingView* box = presenter.loadingView();
    EXPECT_EQ(box->size(), QSize(90, 80));
    EXPECT_EQ(box->imageView()->geometry().top(), 15);
    EXPECT_EQ(box->label()->y(), 15 + 28 + 2);
    EXPECT_EQ(box->label()->stringValue(), "Loading");

    presenter.showLoading(&page);
    EXPECT_EQ(box->size(), QSize(80, 80));
    EXPECT_EQ(box->imageView()->geometry(), QRect(26, 26, 28, 28));
    EXPECT_EQ(box->label()->stringValue(), "");

    // A text that would not fit the given width widens the box and keeps 8 at each side; it is never cut.
    const QString longText = QStringLiteral("Refreshing the whole list…");
    presenter.showLoading(&page, longText, 90);
    const int textWidth = box->label()->sizeHint().width();
    ASSERT_GT(textWidth, 90);
    EXPECT_EQ(box->width(), textWidth + 16);
    EXPECT_EQ(box->label()->width(), textWidth);
    EXPECT_EQ(box->label()->x(), 8);
}

TEST(LoadingBox, TheImageTurnsOnceAndStopsWhenTheBoxGoes) {
    QWidget page;
    page.resize(400, 400);
    // The ring turns only where it can be seen.
    page.show();
    for (int turn = 0; turn < 1000 && !(page.windowHandle() && page.windowHandle()->isExposed()); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(page.windowHandle() && page.windowHandle()->isExposed());
    MyToast presenter;
    presenter.showLoading(&page);
    LoadingView* box = presenter.loadingView();
    box->updateLayer();
    box->updateLayer();
    EXPECT_EQ(box->imageView()->animationCount(), 1u);
    testLoop().advance(0.35);
    EXPECT_NEAR(box->imageView()->rotation(), -3.14159, 0.11);
    presenter.hideLoading();
    EXPECT_EQ(box->imageView()->animationCount(), 0u);
}
