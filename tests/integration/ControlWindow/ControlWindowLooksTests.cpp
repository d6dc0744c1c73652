// A control window opened the way the program opens it (its wiring, a simulated device on loopback), drawn
// offscreen: the docked ball's title, the in-session menu's check marks, shortcut and bitrate row, the unlock
// password sheet and the network figures in full screen.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/CustomLabel.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/Unlock/UnlockPasswordInputView.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/FloatingBall/View/FloatingBallCustomBitrateCell.h"
#include "Module/FloatingBall/View/FloatingBallDescriptionRow.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// This one id ties the fixture together: the simulated device joins under it, the `DeviceModel`
// names it, and the window record and the stored switches are keyed by it. A different id in one
// of these places would make a test look at another device's state.
constexpr char kDevice[] = "dev-win-01";
using A = FloatingBallMenuAction;

// Posted Qt events are delivered before each check, so layout, show and paint work can finish
// between two looks at the predicate. The predicate runs many times and must be harmless to
// repeat.
bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
    return testLoop().runUntil(
        [&] {
            QApplication::processEvents();
            return predicate();
        },
        std::chrono::seconds(seconds));
}

// Gives the child's rectangle in the ancestor's coordinates, however many widgets lie between
// them; `mapTo` needs a real ancestor. As with any QRect, `right()` and `bottom()` name the last
// pixel inside, so callers add 1 to get the edge.
QRect placed(QWidget* child, QWidget* ancestor) {
    return QRect(child->mapTo(ancestor, QPoint(0, 0)), child->size());
}

// The smallest rectangle around the pixels of `area` that differ from its top-left pixel.
QRect inkBounds(const QImage& image, const QRect& area) {
    // The corner pixel stands for the background, so the area must start clear of the mark and lie
    // inside the image. Coordinates are image pixels, not widget points.
    const QRgb background = image.pixel(area.topLeft());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    // Each differing pixel widens the result: pixels at (5, 4) and (9, 12) alone give x 5, y 4, 5
    // wide and 9 high. An area of one colour leaves the rectangle empty, which callers test before
    // comparing.
    return ink;
}

// Fixture that builds the program's delegate and wiring around a simulated device. A test first
// calls `openThroughTheProgram`, which sets `window`, and then works on the page it returns; menus
// are opened from that page.
class ControlWindowLooksTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        signIn();
        setNetworkUp(true);
        Reachability::setProbe([] { return true; });
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        WindowRecordDefaults records;
        // Blanks the frame kept for this device, so a size left by an earlier window does not
        // decide how this one opens.
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        FeatureLevels levels{6, 2, 3, 1, 1, 2, 2, 2, 1, 0, 1};
        levels.captureSetting = 6;
        // The levels are in place before the device joins its room, hence before any window can
        // connect to it.
        device->setFeatureLevels(levels);
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        // The room must exist before a test opens a window. A failed assertion here leaves `SetUp`
        // at once with `delegate` still null, which is why `TearDown` checks its pointers.
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
    }

    void TearDown() override {
        if (delegate) {
            // Walks a copy of the list, because closing a session takes its entry out of the
            // delegate's own list, and that would upset a loop running over it. The wait below
            // then lets the closings finish.
            for (const auto& session : std::vector(delegate->controlWindowController))
                if (session)
                    session->close();
            (void)waitFor([&] { return delegate->controlWindowController.empty(); }, 20);
        }
        DispatchQueue::global().barrierSync([] {});
        if (device)
            device->leave();
        // The global pointer goes first, then the fixture's own reference, and the shell last,
        // since the delegate was built on it.
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        // The probe, the root path and the log handler are process-wide, so they are put back for
        // whichever test runs next.
        Reachability::setProbe(nullptr);
        Paths::setRootForTesting({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Finds the first list entry that is a shell controller and hands out its inner controller.
    // The pointer is not owned and is null while no such entry exists, so it can be polled.
    [[nodiscard]] ControlDeviceWindowController* session() const {
        for (const auto& entry : delegate->controlWindowController)
            if (auto* shellEntry = dynamic_cast<ControlDeviceShellWindowController*>(entry.get()))
                return shellEntry->controller();
        return nullptr;
    }

    // Opens a session as the home window does and waits for the picture and the device's screen list.
    std::shared_ptr<ControlDeviceViewController> openThroughTheProgram() {
        auto studio = std::make_shared<DeviceModel>(kDevice, "Studio PC", DeviceStatus::connected,
                                                    std::vector<ParticipantsInfo>{}, "", 1);
        ControlDeviceProgramWiring::openControlWindow(delegate, studio);
        // Googletest's fatal assertions need a function returning void, so failures here are only
        // recorded. The null return below stops the helper, and callers assert on the page they
        // receive.
        EXPECT_TRUE(waitFor([&] { return session() != nullptr; }));
        window = session();
        if (!window)
            return nullptr;
        // Frames are sent while waiting, as the picture cannot appear without them. The view is
        // looked up again on each pass because it may not exist on the first ones, and a painted
        // frame is required besides the page's own flag.
        EXPECT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
            auto* metal = window->remoteFrameViewController().view()->findChild<MetalView*>();
            return window->page() && !window->page()->isFirstDisplay && metal && metal->paintedFrames() > 0;
        })));
        EXPECT_TRUE(waitFor([&] { return !window->connectManager()->controlStreamerModel().screenInfos.empty(); }));
        return window->page();
    }

    // Opens the menu through the docked ball's click handler. The reference returned belongs to
    // the page, so the caller must keep the page alive while using it.
    FloatingBallNSMenu& openMenu(ControlDeviceViewController& page) {
        page.userClickFixFloatingBall();
        EXPECT_TRUE(waitFor([&] { return page.isMenuVisible(); }));
        return page.floatingBallNSMenu();
    }

    // Shows a submenu beside the menu and waits until it is laid out.
    QMenu* showSubmenu(FloatingBallNSMenu& menu, A action) {
        QAction* item = menu.findMenuItem(action, &menu);
        EXPECT_TRUE(item && item->menu());
        // The expectation above records a failure but does not stop, so the null case still has to
        // be caught before the submenu is used.
        if (!item || !item->menu())
            return nullptr;
        QMenu* submenu = item->menu();
        // Unlike `exec`, `popup` returns at once, which lets the test go on while the submenu is
        // open.
        submenu->popup(menu.geometry().topRight());
        EXPECT_TRUE(waitFor([&] { return submenu->isVisible(); }));
        QApplication::processEvents();
        return submenu;
    }

    std::shared_ptr<SimDevice> device;
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
    // Not owned: it points into a session held by the delegate's list and is set by
    // `openThroughTheProgram`.
    ControlDeviceWindowController* window = nullptr;
};

TEST_F(ControlWindowLooksTest, TheDockedBallShowsItsWholeTitleEightPointsInsideItsRightEdge) {
    auto page = openThroughTheProgram();
    ASSERT_TRUE(page && page->titleBar());
    FixedFloatingBallView* ball = page->titleBar()->fixedFloatingBall();
    ASSERT_TRUE(ball && ball->isVisible());
    CustomLabel* label = nullptr;
    // `dynamic_cast` asks for the C++ type itself, so the search works whether or not the class
    // has its own Qt meta-object. With several matches the last one would be taken.
    for (QWidget* part : ball->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<CustomLabel*>(part))
            label = typed;
    ASSERT_TRUE(label);
    const QRect title = label->geometry();
    // In a ball 84 wide, a title ending at x 76 leaves 84 - 76 = 8. The label's geometry is
    // relative to its parent, so the sum holds with the label placed directly in the ball.
    EXPECT_EQ(ball->width() - (title.x() + title.width()), 8);
    EXPECT_GE(title.width(), label->sizeHint().width()) << "the title is cut at the label's edge";
    EXPECT_GE(ball->width(), 84);
    // Still inside the bar, 6 points from its right end.
    QWidget* bar = page->titleBar();
    // The extra 1 turns the last pixel inside into an edge: in a bar 800 wide, a ball at x 710 and
    // 84 wide has `right()` 793, and 800 - 793 - 1 = 6.
    EXPECT_EQ(bar->width() - placed(ball, bar).right() - 1, 6);
}

TEST_F(ControlWindowLooksTest, TheFullScreenRowShowsItsShortcut) {
    auto page = openThroughTheProgram();
    ASSERT_TRUE(page);
    auto& menu = openMenu(*page);
    QAction* fullScreen = menu.findMenuItem(A::screenAction, &menu);
    ASSERT_TRUE(fullScreen);
    const QString text = fullScreen->text();
    // Qt menus take the text after a tab as the shortcut column. Without a tab the index is -1 and
    // `mid(0)` would return the whole title, so that case is stopped first.
    const auto tab = text.indexOf('\t');
    ASSERT_GE(tab, 0) << "no shortcut shown";
    // No program here receives Fn: the row names the window's own chord for the same key.
    EXPECT_EQ(text.mid(tab + 1), "Super+Ctrl+F");
    menu.close();
}

TEST_F(ControlWindowLooksTest, PlainAndTwoLineRowsShowOneKindOfCheckMark) {
    auto page = openThroughTheProgram();
    ASSERT_TRUE(page);
    auto& store = KeyValueStorageManager::shared();
    // Both switches are stored before the menu is opened, so its rows come up already checked.
    store.autoLock.modify([](auto& values) { values[kDevice] = true; });
    store.privateScreen.modify([](auto& values) { values[kDevice] = true; });
    auto& menu = openMenu(*page);
    QMenu* safety = showSubmenu(menu, A::safeSetting);
    ASSERT_TRUE(safety);

    QAction* lock = menu.findMenuItem(A::autoLockControled, safety);
    QAction* privacy = menu.findMenuItem(A::privacyControled, safety);
    ASSERT_TRUE(lock && privacy);
    ASSERT_TRUE(lock->isChecked());
    // The two kinds of row keep their check state in different places: the plain one in its
    // QAction, the two-line one in the widget inside a QWidgetAction. The cast gives null if the
    // row holds another kind of widget.
    auto* twoLines = dynamic_cast<FloatingBallDescriptionRow*>(static_cast<QWidgetAction*>(privacy)->defaultWidget());
    ASSERT_TRUE(twoLines) << "the privacy row has its second line";
    ASSERT_TRUE(twoLines->isChecked());

    // RGB32 drops transparency, so pixels are compared by colour alone.
    const QImage drawn = safety->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = drawn.devicePixelRatio();
    // Turns a row's rectangle in points into the image pixels searched for its mark. At scale 2, a
    // row at (4, 30) with a plain height of 24 gives the origin (14, 62) and a size of 40 by 44.
    // Both rows use the plain height, so the taller one is searched only in its upper part.
    const auto markArea = [&](QRect row) {
        // The mark's column, clear of the menu's frame and of the titles, over the height of one plain row.
        const QRect plain = safety->actionGeometry(lock);
        return QRect(QPoint(int((row.x() + 3) * scale), int((row.y() + 1) * scale)),
                     QSize(int(20 * scale), int((plain.height() - 2) * scale)));
    };
    const QRect plainInk = inkBounds(drawn, markArea(safety->actionGeometry(lock)));
    // The two-line row is a widget, so its place is mapped into the submenu to share the
    // coordinates of `actionGeometry`.
    const QRect twoLineInk = inkBounds(drawn, markArea(placed(twoLines, safety)));
    ASSERT_FALSE(plainInk.isEmpty());
    ASSERT_FALSE(twoLineInk.isEmpty()) << "no mark on the checked two-line row";
    EXPECT_EQ(plainInk.size(), twoLineInk.size());
    EXPECT_EQ(plainInk.x(), twoLineInk.x()) << "the marks stand in one column";
    // Size and column agree by now, so a pixel-for-pixel comparison shows whether the marks are
    // drawn alike; y is left out because the rows differ in it.
    EXPECT_EQ(drawn.copy(plainInk), drawn.copy(twoLineInk)) << "two kinds of check mark";
    // A picture is written only when the variable names a folder, and its result does not affect
    // the test.
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"); folder && *folder)
        drawn.save(QString(folder) + "/safety-menu.png");
    safety->close();
    menu.close();
}

TEST_F(ControlWindowLooksTest, TheBitrateSliderKeepsClearOfItsValueText) {
    auto page = openThroughTheProgram();
    ASSERT_TRUE(page);
    auto& menu = openMenu(*page);
    QMenu* picture = showSubmenu(menu, A::transitionSetting);
    ASSERT_TRUE(picture);
    QAction* custom = menu.findMenuItem(A::customBitrateSetting, picture);
    ASSERT_TRUE(custom && custom->menu());
    // This row lies one level deeper, in the submenu of the custom bitrate item. That submenu is
    // never popped up here; the cell is measured where it is.
    QAction* detail = menu.findMenuItem(A::customBitrateDetail, custom->menu());
    ASSERT_TRUE(detail);
    auto* cell = dynamic_cast<FloatingBallCustomBitrateCell*>(static_cast<QWidgetAction*>(detail)->defaultWidget());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->size(), QSize(282, 60));
    // The widest value the row shows.
    cell->update(std::string(kDevice), 500, true);
    auto* slider = cell->findChild<QSlider*>();
    ASSERT_TRUE(slider);
    const QString value = cell->nowValueText();
    EXPECT_EQ(value, "500/500Mbps");
    QWidget* valueLabel = nullptr;
    // The value label is recognised by its place: a direct child of the cell that starts right of
    // the slider's left edge. `isVisibleTo` asks whether it would show if the cell did, since
    // plain `isVisible` is false inside an unopened menu.
    for (QWidget* part : cell->findChildren<QWidget*>())
        if (part != slider && part->parentWidget() == cell && part->geometry().left() > slider->geometry().left() &&
            part->isVisibleTo(cell))
            valueLabel = part;
    ASSERT_TRUE(valueLabel);
    // The value's text keeps its 10 points from the row's right edge and at least 8 from the slider's end.
    EXPECT_EQ(cell->width() - (valueLabel->geometry().right() + 1), 10);
    EXPECT_GE(valueLabel->geometry().left() - (slider->geometry().right() + 1), 8);
    EXPECT_LE(slider->width(), 110);
    menu.close();
}

TEST_F(ControlWindowLooksTest, TheUnlockPasswordFieldSitsBetweenTheTextAndTheButtons) {
    auto page = openThroughTheProgram();
    ASSERT_TRUE(page);
    // Turning automatic unlock on asks for the password first.
    auto row = std::make_shared<FloatingBallMenuItemData>();
    row->action = A::autoUnLockControled;
    row->isCheck = false;
    // The handler is called directly with a hand-made row, so no menu has to be open.
    page->handleFloatingBallMenu({row, nullptr});
    QMessageBox* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (auto* box : window->window()->findChildren<QMessageBox*>())
            if (box->isVisible())
                sheet = box;
        return sheet != nullptr;
    }));
    QApplication::processEvents();
    UnlockPasswordInputView* field = nullptr;
    for (QWidget* child : sheet->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<UnlockPasswordInputView*>(child))
            field = typed;
    auto* buttons = sheet->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(field && buttons);
    // The label is found by the text it shows, which avoids relying on the names QMessageBox gives
    // its inner widgets.
    const QString message = sheet->informativeText();
    QLabel* informative = nullptr;
    for (auto* label : sheet->findChildren<QLabel*>())
        if (label->text() == message)
            informative = label;
    ASSERT_TRUE(informative);
    // Each geometry is relative to the widget's own parent, so these two comparisons rest on the
    // three sharing one parent.
    EXPECT_GT(field->geometry().top(), informative->geometry().bottom()) << "the field is above the text";
    EXPECT_LT(field->geometry().bottom(), buttons->geometry().top()) << "the field is below the buttons";
    sheet->reject();
}

TEST_F(ControlWindowLooksTest, TheNetworkFiguresSitFortyPointsAboveTheBottomInFullScreen) {
    auto page = openThroughTheProgram();
    ASSERT_TRUE(page);
    auto row = std::make_shared<FloatingBallMenuItemData>();
    row->action = A::showNetworkDetail;
    row->isCheck = false;
    page->handleFloatingBallMenu({row, nullptr});
    QWidget* figures = page->netDetail();
    ASSERT_TRUE(figures);
    // Visibility alone is not enough: the box must also have grown past 20 points before full
    // screen is entered.
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return figures->isVisible() && figures->height() > 20; })));

    window->toggleFullScreen();
    QWidget* shown = window->window();
    // Compares the real window size with its screen, because the change to full screen may arrive
    // some turns after the call.
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return shown->size() == shown->screen()->size(); })));
    testLoop().advance(1.0);
    (void)waitFor(sendingFramesUntil(*device, [] { return false; }), 1);

    const QRect box = placed(figures, shown);
    // On a screen 720 high the box's last row must be 679: 720 - (679 + 1) = 40. The right margin
    // is counted the same way.
    EXPECT_EQ(shown->height() - (box.bottom() + 1), 40);
    EXPECT_EQ(shown->width() - (box.right() + 1), 4);
    EXPECT_EQ(box.width(), 96);
    // Every line of the figures inside the box.
    auto* text = figures->findChild<QWidget*>();
    ASSERT_TRUE(text);
    EXPECT_TRUE(figures->rect().contains(text->geometry()));
    EXPECT_GE(text->height(), text->sizeHint().height());
}

} // namespace
