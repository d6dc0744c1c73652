// The top-menu variant's speed bar and choice menus: values from the track, the saved choice on showing, clicks.

#include "Common/UI/BaseWindow.h"
#include "Extension/AppFont.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/Model/ControlSessionWindow.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/FloatingBall/View/FloatingBallMenuControlBar.h"
#include "Module/FloatingBall/View/TopMenu/ControlBar.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Module/FloatingBall/View/TopMenu/ControlTopMenuView.h"
#include "Module/FloatingBall/View/TopMenu/FrameLimitSettingMenu.h"
#include "Module/FloatingBall/View/TopMenu/GameModeSettingView.h"
#include "Module/FloatingBall/View/TopMenu/GameModelPromptView.h"
#include "Module/FloatingBall/View/TopMenu/MoreSettingView.h"
#include "Module/FloatingBall/View/TopMenu/ResolutionSettingMenu.h"
#include "Module/FloatingBall/View/TopMenu/ScreenSwitchView.h"
#include "Resources/ColorAsset.h"
#include "Resources/LocalizedTable.h"
#include "tests/Module/FloatingBall/FloatingBallSettingsFixture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gmock/gmock.h>

namespace {

constexpr char kDevice[] = "dev-1";

// A window whose controller runs a session of the device, as a control window's does: the menus put into it read
// the session from there.
class SessionWindow final : public BaseWindowDelegate, public ControlSessionWindow {
public:
    explicit SessionWindow(ConnectDeviceInput input = deviceInput()) : session_(ConnectManager::make(input)) {
        window_.setDelegate(this);
    }
    ~SessionWindow() override { window_.setDelegate(nullptr); }
    static ConnectDeviceInput deviceInput() {
        ConnectDeviceInput input;
        input.deviceId = kDevice;
        return input;
    }
    void windowWillClose(BaseWindow&) override {}
    [[nodiscard]] std::shared_ptr<ConnectManager> sessionConnectManager() const override { return session_; }
    // Shows `view` in the window.
    void show(QWidget& view) {
        view.setParent(&window_);
        window_.show();
        view.show();
    }
    [[nodiscard]] ConnectManager& session() const { return *session_; }

private:
    BaseWindow window_;
    std::shared_ptr<ConnectManager> session_;
};

void mouse(QWidget* target, QEvent::Type type, double x) {
    QMouseEvent event(type, QPointF(x, 9), QPointF(x, 9), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

using TopMenuViewsTest = FloatingBallSettingsTest;

TEST_F(TopMenuViewsTest, TheSpeedBarTakesValuesOnTheTrackAndSavesOnRelease) {
    ControlBar bar(1, 10, 5, 170);
    bar.deviceIdentify = [] { return std::optional<std::string>(kDevice); };
    bar.show();
    // Nothing saved: the default is shown and saved at once.
    EXPECT_EQ(bar.nowValue(), 5);
    EXPECT_EQ(KeyValueStorageManager::shared().gameModeMouseSpeed.get().at(kDevice), 5);
    const double left = bar.track()->x();
    const std::pair<double, int> cases[] = {{0, 1}, {170, 10}, {85, 6}, {-1, 6}, {171, 6}};
    for (const auto& [x, value] : cases) {
        mouse(&bar, QEvent::MouseButtonPress, left + x);
        EXPECT_EQ(bar.nowValue(), value) << x;
    }
    // Not saved until the release, which snaps the fill to the value wherever the pointer is.
    EXPECT_EQ(KeyValueStorageManager::shared().gameModeMouseSpeed.get().at(kDevice), 5);
    mouse(&bar, QEvent::MouseButtonRelease, left + 400);
    EXPECT_EQ(KeyValueStorageManager::shared().gameModeMouseSpeed.get().at(kDevice), 6);
    EXPECT_EQ(bar.valueText(), "6");
    EXPECT_NEAR(bar.fillWidth(), 170.0 * 5 / 9, 1);
}

TEST_F(TopMenuViewsTest, TheMenuSpeedBarBehavesAsTheTopMenuBarInTheMenusColours) {
    FloatingBallMenuControlBar bar(1, 10, 5, 170);
    bar.deviceIdentify = [] { return std::optional<std::string>(kDevice); };
    KeyValueStorageManager::shared().gameModeMouseSpeed.modify([](auto& values) { values[kDevice] = 3; });
    bar.show();
    // The saved speed is shown; a press moves the value, the release saves it.
    EXPECT_EQ(bar.nowValue(), 3);
    EXPECT_EQ(bar.valueText(), "3");
    const double left = bar.track()->x();
    mouse(&bar, QEvent::MouseButtonPress, left + 170);
    mouse(&bar, QEvent::MouseMove, left + 200);
    EXPECT_EQ(bar.nowValue(), 10);
    EXPECT_EQ(KeyValueStorageManager::shared().gameModeMouseSpeed.get().at(kDevice), 3);
    mouse(&bar, QEvent::MouseButtonRelease, left - 50);
    EXPECT_EQ(KeyValueStorageManager::shared().gameModeMouseSpeed.get().at(kDevice), 10);
    EXPECT_NEAR(bar.fillWidth(), 170, 1);

    // Its own colours and corners, the value centred in a small font.
    struct Part {
        QWidget* view;
        const char* colour;
        double radius;
    };
    const Part parts[] = {{bar.track(), "color-floating-ball-menu-slider-bg", 2},
                          {bar.fill(), "color-floating-ball-menu-slider-process", 3}};
    for (const auto& part : parts) {
        const auto& layer = static_cast<BaseView*>(part.view)->layer();
        EXPECT_EQ(layer.backgroundColor, ColorAsset(part.colour).color()) << part.colour;
        EXPECT_EQ(layer.cornerRadius, part.radius) << part.colour;
    }
    EXPECT_EQ(bar.valueLabel()->palette().color(QPalette::WindowText),
              ColorAsset("color-floating-ball-menu-slider-text").color());
    EXPECT_EQ(bar.valueLabel()->font().pointSizeF(), appFont(10, QFont::Normal).pointSizeF());
    EXPECT_EQ(bar.valueLabel()->alignment(), Qt::AlignCenter);
    // The knob sits on the fill's end.
    EXPECT_EQ(bar.knob()->geometry().center().x(), bar.track()->x() + bar.fill()->width() - 1);
}

class RecordingTopMenuDelegate final : public ControlTopMenuDelegate {
public:
    void clickPlayVoice(QAbstractButton*) override { calls.push_back("voice"); }
    void clickSendShortcut(QAbstractButton*) override { calls.push_back("send"); }
    void clickGameMode(QAbstractButton*) override { calls.push_back("game"); }
    void clickUseMacShortcut(QAbstractButton*) override { calls.push_back("mac"); }
    void clickSwitchScreen() override { calls.push_back("switch"); }
    void clickTopMenu(int index, QAbstractButton*) override { calls.push_back("item " + std::to_string(index)); }
    void clickSecondaryMenu(QWidget* menu, QAbstractButton* button) override { clicks.emplace_back(menu, button); }
    std::vector<std::pair<QWidget*, QAbstractButton*>> clicks;
    std::vector<std::string> calls;
};

TEST_F(TopMenuViewsTest, TheFrameLimitMenuSelectsItsOwnRatesAndReportsOtherChoices) {
    const QStringList titles = {"30", "60", "165", "No Limit"};
    const std::pair<std::int32_t, int> cases[] = {{60, 1}, {2147483647, 3}, {90, 2}, {144, 2}};
    for (const auto& [fps, selected] : cases) {
        CustomVideoConfig config;
        config.fps = fps;
        CustomVideoConfigStore::store(kDevice, config);
        SessionWindow window;
        auto* menu = new FrameLimitSettingMenu(titles, false, 120);
        // A rate of its own moves the selection; 90 and 144 leave it where it was (2 here).
        menu->nowSelectedIndex = 2;
        window.show(*menu);
        EXPECT_EQ(menu->deviceIdentify, std::optional<std::string>(kDevice));
        EXPECT_EQ(menu->nowSelectedIndex, selected) << fps;
        EXPECT_TRUE(menu->isSelected(selected)) << fps;
    }
    // Outside a control window there is no device to read.
    {
        CustomVideoConfig config;
        config.fps = 60;
        CustomVideoConfigStore::store(kDevice, config);
        FrameLimitSettingMenu menu(titles, false, 120);
        menu.show();
        EXPECT_EQ(menu.deviceIdentify, std::nullopt);
        EXPECT_EQ(menu.nowSelectedIndex, 0);
    }
    // A session with neither a device id nor a shared id keys its settings by the empty text.
    {
        CustomVideoConfig config;
        config.fps = 165;
        CustomVideoConfigStore::store("", config);
        SessionWindow window{ConnectDeviceInput{}};
        auto* menu = new FrameLimitSettingMenu(titles, false, 120);
        window.show(*menu);
        EXPECT_EQ(menu->deviceIdentify, std::optional<std::string>(""));
        EXPECT_EQ(menu->nowSelectedIndex, 2);
    }
    FrameLimitSettingMenu menu(titles, false, 120);
    RecordingTopMenuDelegate delegate;
    menu.delegate = &delegate;
    menu.show();
    menu.buttons()[0]->click();
    EXPECT_TRUE(delegate.clicks.empty());
    menu.buttons()[3]->click();
    ASSERT_EQ(delegate.clicks.size(), 1u);
    EXPECT_EQ(delegate.clicks[0].second, menu.buttons()[3]);
    EXPECT_FALSE(menu.isSelected(0));
    EXPECT_TRUE(menu.isSelected(3));
    EXPECT_EQ(menu.nowSelectedIndex, 3);
}

// The recommended badge writes in the base ink on the primary colour: its text is darker than the badge, nowhere
// lighter.
TEST_F(TopMenuViewsTest, TheRecommendBadgeTextIsDarkOnThePrimaryColour) {
    FrameLimitSettingMenu menu({"30", "60", "165", "No Limit"}, false, 120);
    menu.show();
    QLabel* badge = menu.recommendLabel();
    QImage image(badge->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    badge->render(&image);
    const int fill = ColorAsset("color-primary-normal").color().lightness();
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() == 255) {
                darkest = std::min(darkest, pixel.lightness());
                lightest = std::max(lightest, pixel.lightness());
            }
    EXPECT_LT(darkest, fill - 60);
    EXPECT_LE(lightest, fill + 8);
}

TEST_F(TopMenuViewsTest, TheResolutionMenuPutsFollowingTheLocalScreenFirst) {
    const std::vector<UIAdaptor::Size> sizes = {{2560, 1440}, {1280, 720}, {1920, 1080}};
    struct Case {
        bool supportAuto;
        UIAdaptor::Size origin;
        std::optional<VideoResolution> live;
        int selected;
    };
    const Case cases[] = {{true, {1920, 1080}, VideoResolution{0, 0}, 0},
                          {true, {1920, 1080}, std::nullopt, 3},
                          {true, {800, 600}, std::nullopt, 0},
                          {false, {800, 600}, std::nullopt, 0},
                          {false, {1280, 720}, std::nullopt, 1}};
    for (const auto& c : cases) {
        SessionWindow window;
        window.session().customVideoConfig.resolution = c.live;
        auto* menu = new ResolutionSettingMenu({"a", "b", "c", "d"}, false, 120, sizes, c.origin, c.supportAuto);
        window.show(*menu);
        EXPECT_EQ(menu->nowSelectedIndex, c.selected);
    }
    // With the automatic choice, nothing changes outside a control window.
    ResolutionSettingMenu outside({"a", "b", "c", "d"}, false, 120, sizes, {1920, 1080}, true);
    outside.nowSelectedIndex = 2;
    outside.show();
    EXPECT_EQ(outside.nowSelectedIndex, 2);
    // The menu is as wide as its buttons.
    EXPECT_EQ(outside.width(), outside.buttons().front()->width());
}

TEST_F(TopMenuViewsTest, TheScreenSwitchSendsItsActionOnlyForAClickEndingInside) {
    ScreenSwitchView view;
    int sent = 0;
    view.action = [&](ScreenSwitchView*) { ++sent; };
    const auto press = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    press(QEvent::MouseButtonPress, QPointF(40, 30));
    EXPECT_TRUE(view.isHighlighted());
    EXPECT_EQ(view.titleColor(), ColorAsset("color-primary-active").color());
    // Entering while pressed changes nothing.
    QEnterEvent enter(QPointF(40, 30), QPointF(40, 30), QPointF(40, 30));
    QApplication::sendEvent(&view, &enter);
    EXPECT_EQ(view.titleColor(), ColorAsset("color-primary-active").color());
    press(QEvent::MouseButtonRelease, QPointF(40, 30));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(view.titleColor(), ColorAsset("color-primary-hover").color());

    press(QEvent::MouseButtonPress, QPointF(40, 30));
    press(QEvent::MouseButtonRelease, QPointF(400, 30));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(view.backgroundColor(), ColorAsset("N400").color());
    EXPECT_EQ(view.titleColor(), ColorAsset("N200").color());
    EXPECT_EQ(view.markColor(), ColorAsset("color-primary-normal").color());
    view.index = 3;
    EXPECT_EQ(view.markGeometry().width(), view.trackGeometry().width() / 2);
}

TEST_F(TopMenuViewsTest, TheMoreSettingsPanelShowsTheDeviceAndLeavesItsSwitchesToTheDelegate) {
    // Outside a control window the panel stays empty.
    MoreSettingView outside;
    outside.show();
    EXPECT_FALSE(outside.isBuilt());

    KeyValueStorageManager::shared().remoteVoiceIsEnable.set({{kDevice, false}});
    MoreSettingView panel;
    RecordingTopMenuDelegate delegate;
    panel.delegate = &delegate;
    panel.deviceIdentifyProvider = [] { return std::optional<std::string>(kDevice); };
    panel.show();
    ASSERT_TRUE(panel.isBuilt());
    // Absent settings show on.
    EXPECT_FALSE(panel.voiceControlButton()->isChecked());
    EXPECT_TRUE(panel.sendShortcutButton()->isChecked());
    EXPECT_TRUE(panel.useMacShortcutButton()->isChecked());
    panel.useMacShortcutButton()->click();
    panel.voiceControlButton()->click();
    EXPECT_THAT(delegate.calls, testing::ElementsAre("mac", "voice"));
    EXPECT_TRUE(panel.useMacShortcutButton()->isChecked());
    EXPECT_FALSE(panel.voiceControlButton()->isChecked());
}

TEST_F(TopMenuViewsTest, TheGameModeSwitchIsOnlyReportedAndThePromptNamesTheWayOut) {
    GameModeSettingView panel;
    RecordingTopMenuDelegate delegate;
    panel.gameModeControlButton()->click();
    panel.delegate = &delegate;
    panel.gameModeControlButton()->click();
    EXPECT_THAT(delegate.calls, testing::ElementsAre("game"));
    EXPECT_FALSE(panel.gameModeControlButton()->isChecked());
    EXPECT_EQ(GameModelPromptView().text(),
              QString::fromStdString(LocalizedTable::text("choose.device.exitGameMouse")));
}

TEST_F(TopMenuViewsTest, TheTopMenuSelectsOneItemAtATimeAndReportsEveryClick) {
    ControlTopMenuView bar;
    bar.itemButton(2)->click();
    RecordingTopMenuDelegate delegate;
    bar.delegate = &delegate;
    bar.itemButton(1)->click();
    EXPECT_TRUE(bar.itemButton(1)->isChecked());
    EXPECT_FALSE(bar.itemButton(2)->isChecked());
    // A selected item is deselected and still reported.
    bar.itemButton(1)->click();
    EXPECT_FALSE(bar.itemButton(1)->isChecked());
    EXPECT_THAT(delegate.calls, testing::ElementsAre("item 1", "item 1"));
    int toggles = 0;
    bar.toggleFullScreen = [&] { ++toggles; };
    bar.fullScreenButton()->click();
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(bar.fullScreenButton()->isChecked());
    EXPECT_FALSE(bar.switchScreen()->isVisible());
}

} // namespace
