// The window's small controls offscreen, driven by mouse events sent to them: the send button acting on the
// press, the toolbar button on a release inside, the divider's pointer reports and drag, and the navigation bar.

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Module/FileTransfer/View/FileTransferImageButton.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/PanDivideView.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

void mouse(QWidget* target, QEvent::Type type, QPointF local, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
void press(QWidget* target, QPointF at) {
    mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
void release(QWidget* target, QPointF at) {
    mouse(target, QEvent::MouseButtonRelease, at);
}
void moveTo(QWidget* target, QPointF at) {
    mouse(target, QEvent::MouseMove, at, Qt::LeftButton);
}
void enter(QWidget* target) {
    QEnterEvent event(QPointF(1, 1), target->mapTo(target->window(), QPointF(1, 1)),
                      target->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(target, &event);
}
void leave(QWidget* target) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(target, &event);
}

QColor background(const BaseView& view) {
    return view.layer().backgroundColor.value_or(QColor());
}

// Catches what a control passes on to its parent.
class Catcher final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

TEST(FileTransferSentButton, ActsOnThePressAndKeepsThePressedColoursUntilThePointerLeaves) {
    Catcher window;
    auto* button = new FileTransferSentButton(FileTransferSentType::local, &window);
    auto* editor = new QLineEdit(&window);
    button->setGeometry(10, 10, 62, 22);
    window.show();
    int runs = 0;
    button->action = [&] { ++runs; };
    button->updateState(true);
    EXPECT_EQ(background(*button), button->normalColorSet().backgroundColor);
    EXPECT_TRUE(button->disableBGView()->isHidden());
    EXPECT_EQ(button->arrowImageName(), "icon_rightarrow_nomal");

    editor->setFocus();
    press(button, {20, 10});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(background(*button), button->pressedColorSet().backgroundColor);
    EXPECT_EQ(button->sentLabel()->textColor(), button->pressedColorSet().textColor);
    EXPECT_EQ(window.focusWidget(), nullptr);
    release(button, {20, 10});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(background(*button), button->pressedColorSet().backgroundColor);
    leave(button);
    EXPECT_EQ(background(*button), button->normalColorSet().backgroundColor);

    // Dragged off before the release: it has acted already, and the colours come back on the release.
    press(button, {20, 10});
    release(button, {200, 10});
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(background(*button), button->normalColorSet().backgroundColor);
    EXPECT_EQ(window.presses, 0);
}

TEST(FileTransferSentButton, ADisabledButtonSwallowsThePointerAndDisablingShowsTheDisabledLookAtOnce) {
    for (auto type : {FileTransferSentType::local, FileTransferSentType::remote}) {
        Catcher window;
        auto* button = new FileTransferSentButton(type, &window);
        button->setGeometry(10, 10, 62, 22);
        window.show();
        int runs = 0;
        button->action = [&] { ++runs; };
        // Disabled from the start.
        EXPECT_FALSE(button->isEnable());
        press(button, {20, 10});
        release(button, {20, 10});
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(window.presses, 0);
        EXPECT_EQ(background(*button), QColor(Qt::white));

        button->updateState(true);
        press(button, {20, 10});
        button->updateState(false);
        EXPECT_EQ(background(*button), button->disabledColorSet().backgroundColor);
        EXPECT_EQ(button->sentLabel()->textColor(), button->disabledColorSet().textColor);
        EXPECT_FALSE(button->disableBGView()->isHidden());
        EXPECT_EQ(button->arrowImageName(),
                  type == FileTransferSentType::local ? "icon_rightarrow_disable" : "icon_leftarrow_disable");
        leave(button);
        release(button, {200, 10});
        EXPECT_EQ(background(*button), QColor(Qt::white));
        EXPECT_EQ(runs, 1);
    }
}

TEST(FileTransferSentButton, TheTextSitsOnTheSideAwayFromTheArrow) {
    FileTransferSentButton local(FileTransferSentType::local);
    FileTransferSentButton remote(FileTransferSentType::remote);
    for (auto* button : {&local, &remote}) {
        button->resize(62, 22);
        button->layoutSubviews();
        EXPECT_EQ(button->arrowImage()->size(), QSize(12, 12));
        // Centred on the 22-point height.
        EXPECT_EQ(button->arrowImage()->y(), 5);
    }
    EXPECT_EQ(local.sentLabel()->x(), 7);
    EXPECT_EQ(local.arrowImage()->geometry().right() + 1, 62 - 7);
    EXPECT_EQ(remote.arrowImage()->x(), 7);
    EXPECT_EQ(remote.sentLabel()->geometry().right() + 1, 62 - 7);
    EXPECT_EQ(remote.arrowImageName(), "icon_leftarrow_disable");
}

TEST(FileTransferImageButton, ActsOnlyOnAReleaseInsideWhileEnabled) {
    struct Case {
        const char* name;
        bool enabled;
        QPointF releaseAt;
        int runs;
    };
    const Case cases[] = {
        {"released inside", true, {30, 10}, 1},
        {"released outside", true, {300, 10}, 0},
        {"disabled", false, {30, 10}, 0},
    };
    for (const auto& c : cases) {
        Catcher window;
        auto* button = new FileTransferImageButton("Start", assetImage("icon_file_start"),
                                                   assetImage("icon_file_start_dis"), &window);
        button->setGeometry(10, 10, button->sizeHint().width(), 22);
        window.show();
        int runs = 0;
        button->actionBlock = [&] { ++runs; };
        button->setEnable(c.enabled);
        press(button, {30, 10});
        EXPECT_EQ(background(*button), c.enabled ? button->pressColor() : button->normalColor()) << c.name;
        EXPECT_EQ(runs, 0) << c.name;
        release(button, c.releaseAt);
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(background(*button), QColor(Qt::white)) << c.name;
        EXPECT_EQ(window.presses, 0) << c.name;
    }
}

TEST(FileTransferImageButton, TheLookFollowsTheEnabledFlagAndTheWidthTheTitle) {
    const QPixmap on = assetImage("icon_file_stop");
    const QPixmap off = assetImage("icon_file_stop_dis");
    FileTransferImageButton shortTitle("Go", on, off);
    FileTransferImageButton longTitle("Clear Finished Transfers", on, off);
    EXPECT_GT(longTitle.sizeHint().width(), shortTitle.sizeHint().width());
    EXPECT_EQ(shortTitle.sizeHint().height(), 22);
    EXPECT_EQ(shortTitle.imageView()->image().cacheKey(), off.cacheKey());
    EXPECT_NEAR(shortTitle.titleLabel()->textColor()->alphaF(), 0.25, 0.01);
    shortTitle.setEnable(true);
    EXPECT_EQ(shortTitle.imageView()->image().cacheKey(), on.cacheKey());
    EXPECT_NEAR(shortTitle.titleLabel()->textColor()->alphaF(), 0.85, 0.01);
    shortTitle.resize(shortTitle.sizeHint());
    shortTitle.layoutSubviews();
    EXPECT_EQ(shortTitle.imageView()->geometry(), QRect(7, 3, 16, 16));
    EXPECT_EQ(shortTitle.titleLabel()->x(), 27);
}

// The outline is the button's shade: at twice the pixel density it lies along every side, not only at the top left.
TEST(FileTransferImageButton, ItsOutlineIsDrawnOnAllFourSidesAtTwiceThePixelDensity) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    page.resize(100, 40);
    FileTransferImageButton button("Pause All", assetImage("icon_file_stop"), assetImage("icon_file_stop_dis"), &page);
    const QRect frame(20, 9, 60, 22);
    button.setGeometry(frame);
    {
        const double ratio = 2;
        QPixmap pixels(page.size() * ratio);
        pixels.setDevicePixelRatio(ratio);
        pixels.fill(Qt::white);
        page.render(&pixels);
        const QImage image = pixels.toImage();
        // The darkest of the three device pixels just outside an edge, at its middle.
        const auto darkestOutside = [&](QPoint edge, QPoint outward) {
            int darkest = 255;
            const QPoint start(int(edge.x() * ratio), int(edge.y() * ratio));
            for (int step = 1; step <= 3; ++step) {
                const QPoint at = start + outward * (outward.x() + outward.y() > 0 ? step - 1 : step);
                darkest = std::min(darkest, qRed(image.pixel(at)));
            }
            return darkest;
        };
        const int midX = frame.center().x(), midY = frame.center().y();
        struct Side {
            const char* name;
            QPoint edge;
            QPoint outward;
        };
        for (const Side& side :
             {Side{"left", {frame.left(), midY}, {-1, 0}}, Side{"right", {frame.right() + 1, midY}, {1, 0}},
              Side{"top", {midX, frame.top()}, {0, -1}}, Side{"bottom", {midX, frame.bottom() + 1}, {0, 1}}})
            EXPECT_LT(darkestOutside(side.edge, side.outward), 250) << side.name << " at " << ratio << "×";
    }
}

namespace {

class Tracker final : public FileTransferStatusTrackingProtocol {
public:
    std::vector<std::string> calls;
    void enterStatusListView() override { calls.push_back("enter"); }
    void exitStatusListView() override { calls.push_back("exit"); }
};

class TrackerWidget final : public QWidget, public FileTransferStatusTrackingProtocol {
public:
    int calls = 0;
    void enterStatusListView() override { ++calls; }
    void exitStatusListView() override { ++calls; }
};

} // namespace

TEST(PanDivideView, ReportsThePointerToItsDelegateAndIgnoresItWithoutOne) {
    PanDivideView divider;
    enter(&divider);
    leave(&divider);
    Tracker tracker;
    divider.setDelegate(&tracker);
    enter(&divider);
    leave(&divider);
    EXPECT_EQ(tracker.calls, (std::vector<std::string>{"enter", "exit"}));

    // A delegate that is a widget is held weakly.
    auto* widget = new TrackerWidget;
    divider.setDelegate(widget);
    enter(&divider);
    EXPECT_EQ(widget->calls, 1);
    delete widget;
    EXPECT_EQ(divider.delegate(), nullptr);
    leave(&divider);
}

TEST(PanDivideView, ADragReportsAnUpwardTranslationThatTheHandlerMayReset) {
    QWidget window;
    auto* divider = new PanDivideView(&window);
    divider->setGeometry(0, 300, 400, 2);
    window.resize(400, 600);
    window.show();
    std::vector<std::pair<PanDivideView::PanState, double>> seen;
    bool resetNext = false;
    divider->handlePanGesture = [&](PanDivideView::PanGesture& gesture) {
        seen.emplace_back(gesture.state(), gesture.translation());
        if (std::exchange(resetNext, false))
            gesture.setTranslation(0);
    };
    press(divider, {100, 1});
    moveTo(divider, {100, -19});
    resetNext = true;
    moveTo(divider, {100, -29});
    // The divider moved up with the box it tops; the translation counts in the window, not in the divider.
    divider->move(0, 270);
    moveTo(divider, {100, 6});
    release(divider, {100, 16});
    using S = PanDivideView::PanState;
    const std::vector<std::pair<S, double>> expected = {
        {S::began, 20}, {S::changed, 30}, {S::changed, -5}, {S::ended, -15}};
    EXPECT_EQ(seen, expected);

    // A click without movement is no drag.
    seen.clear();
    press(divider, {100, 1});
    release(divider, {100, 1});
    EXPECT_TRUE(seen.empty());
}

TEST(FileTransferTableNavigationView, ButtonsRunTheirClosuresOnlyWhenSetAndEnabled) {
    QWidget window;
    auto* bar = new FileTransferTableNavigationView(FileTransferListType::local, &window);
    bar->setGeometry(0, 0, 480, FileTransferTableNavigationView::kHeight);
    window.resize(480, 200);
    window.show();
    std::vector<std::string> calls;
    const auto click = [&](FileTransferNavigationButton* button) {
        const QPointF inside(button->width() / 2.0, button->height() / 2.0);
        press(button, inside);
        release(button, inside);
    };
    // Nothing set: nothing happens.
    click(bar->refreshButton());
    click(bar->newFolderButton());

    bar->tapBackButton = [&] { calls.push_back("back"); };
    bar->tapParentDirButton = [&] { calls.push_back("parent"); };
    bar->tapRefreshButton = [&] { calls.push_back("refresh"); };
    bar->tapNewFolderButton = [&] { calls.push_back("newFolder"); };
    // Back and parent folder start disabled.
    for (auto* button : {bar->backButton(), bar->parentDirButton(), bar->refreshButton(), bar->newFolderButton()})
        click(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "newFolder"}));

    calls.clear();
    bar->backButton()->setEnabled(true);
    bar->parentDirButton()->setEnabled(true);
    bar->refreshButton()->setEnabled(false);
    for (auto* button : {bar->backButton(), bar->parentDirButton(), bar->refreshButton(), bar->newFolderButton()})
        click(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"back", "parent", "newFolder"}));
}

TEST(FileTransferTableNavigationView, TheButtonsAndThePathFieldLineUp) {
    FileTransferTableNavigationView bar(FileTransferListType::remote);
    bar.resize(500, FileTransferTableNavigationView::kHeight);
    bar.layoutSubviews();
    EXPECT_EQ(bar.backButton()->geometry(), QRect(10, 10, 28, 22));
    EXPECT_EQ(bar.parentDirButton()->geometry(), QRect(45, 10, 28, 22));
    EXPECT_EQ(bar.refreshButton()->geometry(), QRect(80, 10, 28, 22));
    EXPECT_EQ(bar.newFolderButton()->geometry(), QRect(115, 10, 28, 22));
    const QRect path = bar.fileInputPathView()->geometry();
    EXPECT_EQ(path.x(), 115 + 28 + 46);
    EXPECT_EQ(path.right() + 1, 500 - 8);
    EXPECT_EQ(path.height(), 24);
    EXPECT_EQ(path.y(), 9);
    EXPECT_EQ(bar.bottomLine()->geometry(), QRect(0, 41, 500, 1));
}

TEST(FileTransferNavigationButton, SelectingShowsTheOverlayAndTheSelectedState) {
    QWidget window;
    auto* button = new FileTransferNavigationButton(&window);
    button->setGeometry(0, 0, 28, 22);
    window.show();
    EXPECT_TRUE(button->whiteBGView()->isHidden());
    EXPECT_TRUE(button->buttonState().contains(Ruvane::MacButtonState::normal));
    // Through the kit's own type as well.
    static_cast<Ruvane::MacButton*>(button)->setSelected(true);
    EXPECT_TRUE(button->isSelected());
    EXPECT_FALSE(button->whiteBGView()->isHidden());
    EXPECT_TRUE(button->buttonState().contains(Ruvane::MacButtonState::selected));
    EXPECT_FALSE(button->buttonState().contains(Ruvane::MacButtonState::normal));
    EXPECT_EQ(button->whiteBGView()->geometry(), button->rect());
    // The overlay does not take the press.
    int runs = 0;
    button->addTarget(&window, [&](Ruvane::MacButton&) { ++runs; });
    press(button, {14, 11});
    release(button, {14, 11});
    EXPECT_EQ(runs, 1);
    button->setSelected(false);
    EXPECT_TRUE(button->whiteBGView()->isHidden());
    EXPECT_TRUE(button->buttonState().contains(Ruvane::MacButtonState::normal));
    EXPECT_FALSE(button->buttonState().contains(Ruvane::MacButtonState::selected));
}
