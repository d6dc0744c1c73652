// The card, its background and the information panel on Qt: what each shows for a device and what a press sends.
// The looks themselves are tested headless; these check the wiring, the delays on the manual clock and the overlays.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/UI/CustomLabel.h"
#include "Module/HomeDevice/View/HomeDeviceBackGroundView.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceOptionView.h"
#include "Module/HomeDevice/View/HomeDeviceWallpaperView.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/HomeDevice/ui/HomeDeviceViewsFixture.h"

#include <QTest>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Look = HomeDeviceWallpaperView::Look;

namespace {

class CardViewsTest : public HomeDeviceViewsTest {
protected:
    // The views pull their data when told to, so the model is set before the updates. The layout
    // comes last, because the positions used for presses depend on it.
    void show(HomeDeviceWallpaperView& card, const std::shared_ptr<HomeDeviceInfoViewModel>& model) {
        card.viewModel = model;
        card.updateConnectState();
        card.updateWallpaper();
        card.layoutSubviews();
    }
    static QPoint middle(QWidget& view) { return view.rect().center(); }
};

TEST_F(CardViewsTest, TheCardFollowsTheStatusAndBeConnectChangesNothing) {
    HomeDeviceWallpaperView card;
    auto held = device(DeviceLocalStatus::hasConnectByOther);
    ParticipantsInfo controller;
    controller.alias = "Living-room TV";
    held->participantsInfo.push_back(controller);
    ParticipantsInfo tv;
    tv.platform = 5;
    // The name on the card comes from participantsInfo, the icon from the platform in
    // connectByOtherInfo, so both records have to be filled.
    held->connectByOtherInfo = tv;
    auto model = infoModel(held);
    show(card, model);
    EXPECT_FALSE(card.onlineBadgeShown());
    EXPECT_TRUE(card.connectBlockShown());
    EXPECT_EQ(card.connectIcon(), "home_device_connect_icon_tv");
    EXPECT_EQ(card.buttonTitle().toStdString(), Localizable::Home::Device::takeOverRemoteController());
    EXPECT_EQ(card.connectTitle().toStdString(), Localizable::Home::Device::beRemoteControlle("Living-room TV"));
    // No wallpaper address: the default picture.
    EXPECT_TRUE(card.showsDefaultWallpaper());

    // The test changes the record that the card already refers to; nothing is redrawn until
    // updateConnectState runs. The block seen afterwards is the one from the previous status.
    held->localStatus = DeviceLocalStatus::beConnect;
    card.updateConnectState();
    EXPECT_TRUE(card.connectBlockShown());
    EXPECT_EQ(card.connectIcon(), "home_device_connect_icon_tv");

    held->localStatus = DeviceLocalStatus::online;
    card.updateConnectState();
    EXPECT_TRUE(card.onlineBadgeShown());
    EXPECT_FALSE(card.connectBlockShown());

    // The take-over button sends its action.
    held->localStatus = DeviceLocalStatus::hasConnectByOther;
    // showWindow chooses its action by the status at the moment of the call, without an update in
    // between: a device held from elsewhere sends closeConnectByOther, one held from here
    // showControlWindow.
    card.showWindow();
    held->localStatus = DeviceLocalStatus::hasConnectByLocal;
    card.showWindow();
    EXPECT_THAT(delegate->actions,
                ElementsAre(HomeDeviceUserAction::closeConnectByOther, HomeDeviceUserAction::showControlWindow));
}

// "Go to Desktop" sits on the wallpaper itself, not on a surface of ours: light and shadowed, so a dark picture
// does not swallow it.
TEST_F(CardViewsTest, TheEnterDesktopTextOnTheWallpaperIsLightAndShadowed) {
    HomeDeviceWallpaperView card;
    card.resize(572, 324);
    show(card, infoModel(device(DeviceLocalStatus::online)));
    ASSERT_TRUE(card.onlineBadgeShown());
    CustomLabel* title = nullptr;
    // Our labels carry no meta-object of their own: told apart by their C++ type.
    for (auto* child : card.onlineBadge()->findChildren<QWidget*>())
        if (auto* label = dynamic_cast<CustomLabel*>(child);
            label && label->stringValue().toStdString() == Localizable::Home::Device::enterTheDesktop())
            title = label;
    // Without this stop, a missing label would be dereferenced below.
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->textColor().has_value());
    EXPECT_GE(title->textColor()->lightnessF(), 0.95);
    ASSERT_NE(title->existingLayerEffect(), nullptr);
    const auto& shadow = title->existingLayerEffect()->shadow();
    ASSERT_TRUE(shadow.has_value());
    EXPECT_LE(shadow->color.lightnessF(), 0.05) << "a dark shadow";
    // A color component is stored in integer steps, so 0.5 does not come back exactly; hence the
    // tolerance.
    EXPECT_NEAR(shadow->color.alphaF(), 0.5, 0.01);
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_EQ(shadow->blurRadius, 1);
}

TEST_F(CardViewsTest, ThePlaceholderShowsNoPictureAndTheOfflineBackground) {
    HomeDeviceWallpaperView card;
    auto placeholder = infoModel(nullptr);
    placeholder->isLocalData = true;
    show(card, placeholder);
    // A placeholder shows no picture at all. That differs from a real device without a wallpaper
    // address, which gets the default one.
    EXPECT_TRUE(card.wallpaperImage().isNull());
    EXPECT_FALSE(card.showsDefaultWallpaper());

    HomeDeviceBackGroundView background;
    background.viewModel = placeholder;
    background.updateOfflineState();
    EXPECT_TRUE(background.offlineIconShown());
    EXPECT_FALSE(background.wallpaperShown());
}

TEST_F(CardViewsTest, APressAsksForTheDesktopAfterTheDelay) {
    HomeDeviceWallpaperView card;
    const auto model = infoModel(device(DeviceLocalStatus::online));
    show(card, model);
    // The point (30, 30) lies on the card but outside the badge, which is what gives the pressed
    // look.
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(card.look(), Look::pressed);
    // The manual clock stops just short of the delay: nothing at 0.29, and the action arrives once
    // the total reaches 0.3.
    testLoop().advance(0.29);
    EXPECT_TRUE(delegate->actions.empty());
    testLoop().advance(0.01);
    EXPECT_THAT(delegate->actions, ElementsAre(HomeDeviceUserAction::gotoDestop));

    // On the badge itself: no pressed look, the same action.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(30, 30));
    // Another full delay passes before the next press, so nothing from the first one is still
    // waiting on the clock.
    testLoop().advance(0.3);
    const QPoint badge = card.onlineBadge()->geometry().center();
    // The press goes to the card at the badge's position, not to the badge widget, so the card
    // itself has to tell the two places apart.
    QTest::mousePress(&card, Qt::LeftButton, {}, badge);
    EXPECT_NE(card.look(), Look::pressed);
    testLoop().advance(0.3);
    EXPECT_EQ(delegate->actions.size(), 2u);
}

TEST_F(CardViewsTest, AnyOverlayOrABusyDeviceSilencesTheCard) {
    // Pointers to members let one loop switch on each flag in turn.
    const std::vector<bool HomeDeviceViewKit::*> flags = {
        &HomeDeviceViewKit::hasApplicationList, &HomeDeviceViewKit::hasTopMenu, &HomeDeviceViewKit::hasTopUserMenu,
        &HomeDeviceViewKit::hasTopConnectStatus};
    for (auto flag : flags) {
        // The flags are shared by all views in the program. Resetting them first makes sure that
        // exactly one is set in each round.
        HomeDeviceViewKit::shared() = HomeDeviceViewKit();
        HomeDeviceViewKit::shared().*flag = true;
        HomeDeviceWallpaperView card;
        const auto model = infoModel(device(DeviceLocalStatus::online));
        show(card, model);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_EQ(card.look(), Look::normal);

        HomeDeviceInfoView panel;
        panel.viewModel = model;
        panel.resize(1020, 450);
        panel.layoutSubviews();
        QTest::mousePress(&panel, Qt::LeftButton, {}, panel.chooseDeviceArea()->geometry().center());
        EXPECT_EQ(panel.lookOf(HomeDeviceInfoView::Area::chooseDevice), HomeDeviceInfoView::Look::normal);
        // Well past the delay of 0.3 and with both views still alive, so an action started by
        // mistake would arrive. The check after the loop covers all rounds, because the delegate
        // collects everything.
        testLoop().advance(1);
    }
    // Clears the last flag, so that only the status of the device can silence the card below.
    HomeDeviceViewKit::shared() = HomeDeviceViewKit();
    HomeDeviceWallpaperView busy;
    const auto busyModel = infoModel(device(DeviceLocalStatus::hasConnectByLocal));
    show(busy, busyModel);
    QTest::mousePress(&busy, Qt::LeftButton, {}, QPoint(30, 30));
    testLoop().advance(1);
    EXPECT_TRUE(delegate->actions.empty());
}

TEST_F(CardViewsTest, TheAreasOfThePanelSendTheirActionOnceAfterTheDelay) {
    HomeDeviceInfoView panel;
    const auto model = infoModel(device(DeviceLocalStatus::online));
    panel.viewModel = model;
    panel.resize(1020, 450);
    panel.layoutSubviews();
    QTest::mousePress(&panel, Qt::LeftButton, {}, panel.allGameArea()->geometry().center());
    // The button is let go far from the area and before the delay is over. The look returns to
    // normal at once, but the action still goes out.
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel.lookOf(HomeDeviceInfoView::Area::allGame), HomeDeviceInfoView::Look::normal);
    testLoop().advance(0.3);
    QTest::mousePress(&panel, Qt::LeftButton, {}, panel.chooseDeviceArea()->geometry().center());
    testLoop().advance(0.3);
    // One more second shows that the action is sent once and does not repeat.
    testLoop().advance(1);
    EXPECT_THAT(delegate->actions, ElementsAre(HomeDeviceUserAction::allGame, HomeDeviceUserAction::chooseDevice));

    // A menu choice puts the arrow back before the action leaves.
    panel.showMoreMenu(true);
    panel.optionMenu()->hide();
    panel.optionMenuDidChoose(HomeDeviceUserAction::refresh);
    EXPECT_EQ(delegate->actions.back(), HomeDeviceUserAction::refresh);
    // The menu finds its action by the localized title, so an entry has to show exactly that text.
    // An unknown title gives no action.
    EXPECT_EQ(HomeDeviceOptionView::actionForTitle(QString::fromStdString(Localizable::ComputerDetails::title())),
              HomeDeviceUserAction::deviceDetail);
    EXPECT_FALSE(HomeDeviceOptionView::actionForTitle(QStringLiteral("Something else")));
}

TEST_F(CardViewsTest, TheMoreMenuOpensBelowTheMoreAreaInThePanelsSuperview) {
    QWidget page;
    page.resize(1100, 704);
    // The page owns the panel as its parent and deletes it, so the test must not.
    auto* panel = new HomeDeviceInfoView(&page);
    // The panel is moved away from the corner so that a position computed without its offset would
    // not match.
    panel->setGeometry(40, 28, 1020, 616);
    panel->layoutSubviews();
    // Top-left coordinates: the menu's corner 36 left of the area's left edge and 13 below its bottom edge.
    const QRect area = panel->moreArea()->geometry().translated(panel->pos());
    // top() + height() is used because QRect::bottom() lies one pixel higher. Here y grows
    // downwards, so 13 below is added. The expected position is in screen coordinates, hence
    // mapToGlobal.
    EXPECT_EQ(panel->moreMenuPosition(), page.mapToGlobal(QPoint(area.left() - 36, area.top() + area.height() + 13)));
}

TEST_F(CardViewsTest, EveryLabelOfThePanelAndTheBadgeIsAsWideAsItsTextSoNoneWraps) {
    const auto model = infoModel(device(DeviceLocalStatus::online));
    HomeDeviceInfoView panel;
    panel.viewModel = model;
    panel.resize(1020, 616);
    // The texts have to be set before the labels are measured, as both the width and the hint
    // depend on them.
    panel.updateDeviceName();
    panel.updateDeviceStatus();
    HomeDeviceWallpaperView card;
    card.resize(572, 324);
    show(card, model);
    // The kit's widgets carry no meta-object of their own: found as widgets, then cast.
    std::vector<const CustomLabel*> labels;
    for (const QWidget* root : {static_cast<QWidget*>(&panel), card.onlineBadge()}) {
        for (const auto* child : root->findChildren<QWidget*>()) {
            if (const auto* label = dynamic_cast<const CustomLabel*>(child))
                labels.push_back(label);
        }
    }
    // Guards the loop below: if the search found no labels, it would pass without checking
    // anything.
    ASSERT_GE(labels.size(), 5u);
    for (const auto* label : labels)
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->stringValue().toStdString();
}

TEST_F(CardViewsTest, ThePanelShowsNameStateAndCount) {
    auto busy = device(DeviceLocalStatus::online);
    auto model = infoModel(busy);
    model->totalDevice = 10;
    HomeDeviceInfoView panel;
    panel.viewModel = model;
    panel.updateDeviceName();
    panel.updateDeviceStatus();
    panel.updateDeviceCount();
    EXPECT_EQ(panel.nameText(), QStringLiteral("Study PC"));
    // Ten devices are one more than the label writes out, so the count reads 9+.
    EXPECT_EQ(panel.countText(), QStringLiteral("(9+)"));
    EXPECT_EQ(panel.statusText().toStdString(), Localizable::Choose::Device::online());

    // beConnect: only the button follows.
    busy->localStatus = DeviceLocalStatus::beConnect;
    panel.updateDeviceStatus();
    EXPECT_EQ(panel.statusText().toStdString(), Localizable::Choose::Device::online());
    EXPECT_TRUE(panel.fileTransferButton()->isEnabled());

    // Without a model the panel must not keep the old device's data: it falls back to the general
    // computer name, a count of 0 and a disabled button.
    panel.viewModel.reset();
    panel.updateDeviceName();
    panel.updateDeviceStatus();
    panel.updateDeviceCount();
    EXPECT_EQ(panel.nameText().toStdString(), Localizable::Home::Computer::name());
    EXPECT_EQ(panel.countText(), QStringLiteral("(0)"));
    EXPECT_FALSE(panel.fileTransferButton()->isEnabled());
}

TEST_F(CardViewsTest, FileTransferOffHidesTheButtonMovesTheMoreAreaAndShowsNoGuide) {
    int made = 0;
    HomeDeviceInfoView::fileTransGuideFactory() = [&](QWidget*) {
        ++made;
        return new QWidget;
    };
    // The parameter is shared by the whole program and stays as set until the end of this test,
    // where it is put back.
    OnlineParameterManager::shared().onlineParameter.fileTransfer = false;
    {
        HomeDeviceInfoView panel;
        const auto model = infoModel(device(DeviceLocalStatus::online));
        panel.viewModel = model;
        panel.updateFileTransferSwitch();
        panel.addFileTransGuideView();
        EXPECT_TRUE(panel.fileTransferButton()->isHidden());
        // QRect::right() is left + width - 1, so 1 is added to reach the true edge; 12 is the gap
        // when the button is hidden.
        EXPECT_EQ(panel.moreArea()->geometry().left(), panel.nameLabel()->geometry().right() + 1 + 12);
        EXPECT_FALSE(panel.guideShown());
        // A guide that was not shown must not be marked as shown, or it would never appear once
        // the switch is on.
        EXPECT_FALSE(KeyValueStorageManager::shared().fileTransGuideHadShow.get());
    }

    // On: the button, the more area 60 after the name, and the guide exactly once.
    OnlineParameterManager::shared().onlineParameter.fileTransfer = true;
    {
        HomeDeviceInfoView panel;
        // No update is called in this block before the checks: the new panel reads the switch and
        // puts up the guide by itself.
        EXPECT_FALSE(panel.fileTransferButton()->isHidden());
        EXPECT_EQ(panel.moreArea()->geometry().left(), panel.nameLabel()->geometry().right() + 1 + 60);
        EXPECT_TRUE(panel.guideShown());
        EXPECT_TRUE(KeyValueStorageManager::shared().fileTransGuideHadShow.get());
        panel.removeFileTransGuideView();
        // The stored mark and not the presence of the view decides, so adding it again after its
        // removal shows nothing.
        panel.addFileTransGuideView();
        EXPECT_FALSE(panel.guideShown());
    }
    HomeDeviceInfoView later;
    EXPECT_FALSE(later.guideShown());
    // The factory is shared by all panels and its lambda refers to a local variable of this test,
    // so it must be removed before the test ends.
    HomeDeviceInfoView::fileTransGuideFactory() = nullptr;
    OnlineParameterManager::shared().onlineParameter.fileTransfer = false;
}

TEST_F(CardViewsTest, TheBackgroundBlursTheWallpaperOnAWorkerAndKeepsOnlyTheLast) {
    HomeDeviceBackGroundView background;
    background.resize(1100, 704);
    const auto model = infoModel(device(DeviceLocalStatus::online));
    background.viewModel = model;
    background.updateOfflineState();
    EXPECT_TRUE(background.wallpaperShown());
    QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkCyan);
    background.applyBlurredWallpaper(picture);
    // The blur is computed on a worker and its result comes back through the loop, so the loop has
    // to run until the image is there.
    ASSERT_TRUE(testLoop().runUntil([&] { return background.blurImage.has_value(); }));
    // The blurred picture is 72 smaller each way: 400 x 300 becomes 328 x 228.
    EXPECT_EQ(background.blurImage->size(), QSize(400 - 72, 300 - 72));
    EXPECT_FALSE(background.wallpaperImage().isNull());
    // An empty picture leaves the current wallpaper in place; only clearWallpaper takes it away.
    background.applyBlurredWallpaper(std::nullopt);
    EXPECT_FALSE(background.wallpaperImage().isNull());

    // A blur still on its way when the device without a wallpaper shows is dropped.
    background.blurImage.reset();
    background.applyBlurredWallpaper(picture);
    background.clearWallpaper();
    // The condition never holds, so the loop runs for the whole second and gives the abandoned
    // blur time to arrive if it had not been dropped.
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(1000));
    EXPECT_FALSE(background.blurImage);
    EXPECT_TRUE(background.wallpaperImage().isNull());
}

} // namespace
