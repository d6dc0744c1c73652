// The desktop card on Qt: what each status shows, what the pointer asks of the page, the wake count-down as the
// page feeds it on the manual clock, late wallpapers, and screenshots of the card in its states.

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Dravin/ImageURL.h"
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictureView.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallpaperEnterDesktopLabel.h"
#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/NowDevice/DesktopCard/NowDeviceViewsFixture.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Status = DeviceLocalStatus;

namespace {

class DesktopCardTest : public NowDeviceViewsTest {
protected:
    void SetUp() override {
        NowDeviceViewsTest::SetUp();
        card.resize(680, int(NowDeviceDesktopView::kHeight));
        card.delegate = page;
    }
    void TearDown() override {
        RemoteImageLoader::shared().setDiskCacheFolder({});
        NowDeviceViewsTest::TearDown();
    }

    // A point on the picture, in the card.
    QPoint onPicture() const { return card.hoverView()->mapTo(&card, QPoint(60, 60)); }
    QPoint onStrip() const { return QPoint(card.width() / 2, card.height() - 5); }
    // A press lands on the deepest view under the point and climbs to the card; the release then goes to the card,
    // wherever it happens.
    void pressAt(QPoint at) {
        QWidget* target = card.childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&card, at));
    }
    void releaseAt(QPoint at) { QTest::mouseRelease(&card, Qt::LeftButton, {}, at); }
    void settleHover() { testLoop().advance(NowDeviceDesktopView::kHoverDelay + NowDeviceDesktopView::kHoverDuration); }
    QString tips() const { return card.wakeOnLanTipsLabel()->label()->stringValue(); }

    NowDeviceDesktopView card;
};

TEST_F(DesktopCardTest, EachStatusShowsItsParts) {
    struct Case {
        Status status;
        bool wakeOnLan;
        bool wake, enter, controlled;
        double opacity;
    };
    const Case cases[] = {
        {Status::online, true, false, true, false, 1},
        {Status::offline, true, true, false, false, NowDeviceDesktopView::kOfflineOpacity},
        {Status::offline, false, false, false, false, NowDeviceDesktopView::kOfflineOpacity},
        // Controlled from here after an offline spell: the picture keeps the dimmed opacity it had.
        {Status::hasConnectByLocal, false, false, false, true, NowDeviceDesktopView::kOfflineOpacity},
        {Status::hasConnectByOther, false, false, true, false, 1},
        {Status::beConnect, true, false, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        card.update(device(c.status, c.wakeOnLan));
        EXPECT_EQ(card.deviceStatus(), c.status);
        EXPECT_EQ(!card.wakeOnLanButton()->isHidden(), c.wake);
        EXPECT_EQ(!card.enterDesktopLabel()->isHidden(), c.enter);
        EXPECT_EQ(card.controlledOverlayShown(), c.controlled);
        EXPECT_EQ(!card.deviceIsConnectDisconnectButton()->isHidden(), c.controlled);
        EXPECT_DOUBLE_EQ(card.wallpaper()->pictureOpacity(), c.opacity);
        EXPECT_DOUBLE_EQ(card.wallpaper()->blurOpacity(), c.controlled ? 1 : 0);
        // Only the file-transfer cell follows the device.
        EXPECT_EQ(card.fileTransferButton()->deviceStatus, c.status);
        EXPECT_EQ(card.moreButton()->deviceStatus, Status::online);
    }
    // No device: nothing changes.
    const auto shown = card.deviceInfo();
    card.update(nullptr);
    EXPECT_EQ(card.deviceInfo(), shown);
    EXPECT_EQ(card.deviceStatus(), Status::beConnect);
}

TEST_F(DesktopCardTest, AReleaseOnThePictureAsksForTheDesktopUnlessOffline) {
    struct Case {
        Status status;
        bool asks;
    };
    // A device someone else controls: the card passes the press on; the take-over prompt is the page's.
    for (const auto& c : {Case{Status::online, true}, Case{Status::hasConnectByOther, true},
                          Case{Status::hasConnectByLocal, true}, Case{Status::offline, false}}) {
        SCOPED_TRACE(int(c.status));
        page->calls.clear();
        card.update(device(c.status, true));
        pressAt(onPicture());
        releaseAt(onPicture());
        EXPECT_EQ(card.currentState(), CustomViewState::hover);
        EXPECT_EQ(page->calls.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(page->calls.front(), "joinRoom");
        }
        // A press on the picture released below it only returns the card to rest.
        pressAt(onPicture());
        releaseAt(onStrip());
        EXPECT_EQ(card.currentState(), CustomViewState::normal);
        EXPECT_EQ(page->calls.size(), c.asks ? 1u : 0u);
        settleHover();
    }
}

TEST_F(DesktopCardTest, HoverZoomsAndBlursOnlyWhatCanBeEntered) {
    card.update(device(Status::online));
    enter(*card.hoverView(), QPoint(10, 10));
    EXPECT_EQ(card.currentState(), CustomViewState::hover);
    // Nothing moves before the delay.
    testLoop().advance(NowDeviceDesktopView::kHoverDelay / 2);
    EXPECT_DOUBLE_EQ(card.wallpaper()->zoom(), 1);
    settleHover();
    EXPECT_DOUBLE_EQ(card.wallpaper()->zoom(), NowDeviceDesktopView::kZoom);
    EXPECT_DOUBLE_EQ(card.wallpaper()->blurOpacity(), 1);
    EXPECT_TRUE(card.enterDesktopLabel()->isHovered());
    leave(*card.hoverView());
    settleHover();
    EXPECT_DOUBLE_EQ(card.wallpaper()->zoom(), 1);
    EXPECT_DOUBLE_EQ(card.wallpaper()->blurOpacity(), 0);
    EXPECT_FALSE(card.enterDesktopLabel()->isHovered());

    card.update(device(Status::offline, true));
    enter(*card.hoverView(), QPoint(10, 10));
    settleHover();
    EXPECT_DOUBLE_EQ(card.wallpaper()->zoom(), 1);
    EXPECT_DOUBLE_EQ(card.wallpaper()->blurOpacity(), 0);

    // Controlled from here: no zoom, and the blurred overlay stays when the pointer leaves.
    card.update(device(Status::hasConnectByLocal));
    enter(*card.hoverView(), QPoint(10, 10));
    settleHover();
    EXPECT_DOUBLE_EQ(card.wallpaper()->zoom(), 1);
    leave(*card.hoverView());
    settleHover();
    EXPECT_DOUBLE_EQ(card.wallpaper()->blurOpacity(), 1);
    QTest::mouseClick(card.deviceIsConnectDisconnectButton(), Qt::LeftButton);
    EXPECT_THAT(page->calls, ElementsAre("showControlledWindow"));
}

TEST_F(DesktopCardTest, TheBottomCellsAskThePageAndTheOfflineFileCellIsDeaf) {
    std::vector<NowDeviceDesktopView*> menus;
    card.clickMoreButtonCallBack = [&](NowDeviceDesktopView& from) { menus.push_back(&from); };
    card.update(device(Status::online));
    QTest::mouseClick(card.fileTransferButton(), Qt::LeftButton);
    QTest::mouseClick(card.moreButton(), Qt::LeftButton);
    card.update(device(Status::offline));
    QTest::mouseClick(card.fileTransferButton(), Qt::LeftButton);
    QTest::mouseClick(card.moreButton(), Qt::LeftButton);
    EXPECT_THAT(page->calls, ElementsAre("showFileTransferWindow"));
    EXPECT_THAT(menus, ElementsAre(&card, &card));
}

TEST_F(DesktopCardTest, TheWakeCountdownAsThePageFeedsIt) {
    card.update(device(Status::offline, true));
    QTest::mouseClick(card.wakeOnLanButton(), Qt::LeftButton);
    EXPECT_THAT(page->calls, ElementsAre("wakeOnLanCurrentDevice"));
    EXPECT_TRUE(card.wakeOnLanButton()->ringShown());
    EXPECT_TRUE(card.wakeOnLanTipsLabel()->isHidden());

    // The service took the request.
    card.setWakeOnLanCountdownText(WakeOnLanCountdown::kCommandSent);
    EXPECT_FALSE(card.wakeOnLanTipsLabel()->isHidden());
    EXPECT_EQ(tips().toStdString(), "Wake-up command sent");
    EXPECT_FALSE(card.wakeOnLanButton()->timeShown());

    // The page's one-second ticks; the booting line comes 2.0 s after "CMD" whatever arrives between.
    auto countdown = WakeOnLanCountdown::started();
    card.setWakeOnLanCountdownText(countdown.text());
    EXPECT_EQ(card.wakeOnLanButton()->timeText(), QStringLiteral("01:59"));
    testLoop().advance(1.0);
    countdown.tick();
    card.setWakeOnLanCountdownText(countdown.text());
    EXPECT_EQ(tips().toStdString(), "Wake-up command sent");
    testLoop().advance(1.0);
    EXPECT_EQ(tips().toStdString(), "Starting up…");
    while (countdown.count() < WakeOnLanCountdown::kSeconds) {
        countdown.tick();
        testLoop().advance(1.0);
        card.setWakeOnLanCountdownText(countdown.text());
        ASSERT_TRUE(card.wakeOnLanButton()->ringShown());
    }
    EXPECT_EQ(card.wakeOnLanButton()->timeText(), QStringLiteral("00:00"));
    EXPECT_FALSE(card.wakeOnLanTipsLabel()->isHidden());

    ASSERT_TRUE(countdown.hasEnded());
    card.setWakeOnLanCountdownText("");
    EXPECT_TRUE(card.wakeOnLanTipsLabel()->isHidden());
    EXPECT_FALSE(card.wakeOnLanButton()->isLoading());
    EXPECT_TRUE(card.wakeOnLanButton()->iconShown());
    EXPECT_FALSE(card.wakeOnLanButton()->timeShown());
}

TEST_F(DesktopCardTest, TheWakeStripIsNamedAfterTheLineItShows) {
    const auto spokenName = [this] {
        return QAccessible::queryAccessibleInterface(card.wakeOnLanTipsLabel())->text(QAccessible::Name).toStdString();
    };
    card.update(device(Status::offline, true));
    QTest::mouseClick(card.wakeOnLanButton(), Qt::LeftButton);
    card.setWakeOnLanCountdownText(WakeOnLanCountdown::kCommandSent);
    EXPECT_EQ(spokenName(), "Wake-up command sent");

    auto countdown = WakeOnLanCountdown::started();
    card.setWakeOnLanCountdownText(countdown.text());
    testLoop().advance(2.0);
    ASSERT_EQ(tips().toStdString(), "Starting up…");
    EXPECT_EQ(spokenName(), "Starting up…");
}

class DesktopCardPictureTest : public DesktopCardTest {
protected:
    // Puts a picture in the disk cache under the address the card asks for, so the loader answers without a
    // server, through a worker, after update() returned.
    std::string cachedWallpaper(const std::string& address, QColor color, bool withShapes = false) {
        RemoteImageLoader::shared().setDiskCacheFolder(scratch.path() / "images");
        QImage picture(1200, 564, QImage::Format_RGB32);
        picture.fill(color);
        if (withShapes) {
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, 1200, 564);
            gradient.setColorAt(0, color);
            gradient.setColorAt(1, QColor(230, 140, 70));
            painter.fillRect(picture.rect(), gradient);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRect(150, 90, 260, 260));
            painter.fillRect(QRect(700, 360, 420, 190), QColor(20, 160, 90));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        std::filesystem::create_directories(scratch.path() / "images");
        const std::string sized = Dravin::resized(address, 600, 282, Dravin::DravinContentMode::mode1, 95);
        std::ofstream(RemoteImageLoader::shared().diskCacheFile(sized), std::ios::binary)
            .write(bytes.constData(), bytes.size());
        return sized;
    }
    void settle(const std::string& url) {
        bool answered = false;
        RemoteImageLoader::shared().load(url, [&](std::optional<QImage>) { answered = true; });
        ASSERT_TRUE(testLoop().runUntil([&] {
            QApplication::processEvents();
            return answered;
        }));
    }
    // The blurs run on a worker; their results come back through the main queue.
    static void finishBlurs() {
        DispatchQueue::global().barrierSync([] {});
        testLoop().drain();
    }
    static QRgb middle(const QImage& picture) { return picture.pixel(picture.width() / 2, picture.height() / 2); }
};

TEST_F(DesktopCardPictureTest, NoAddressShowsTheDefaultPictureAtOnce) {
    card.update(device(Status::online));
    EXPECT_TRUE(card.showsDefaultWallpaper());
    EXPECT_TRUE(card.wallpaperAddress().empty());
    EXPECT_FALSE(card.wallpaper()->picture().isNull());
    finishBlurs();
    EXPECT_TRUE(card.wallpaper()->hasBlurredCopy());
    EXPECT_EQ(card.wallpaper()->picture().deviceIndependentSize(), QSizeF(600, 282));
    EXPECT_FALSE(card.stripBackground().isNull());
}

TEST_F(DesktopCardPictureTest, TheWallpaperIsAskedForAtTheCardsSizeAndShown) {
    const std::string sized = cachedWallpaper("https://127.0.0.1:1/wall.png", Qt::magenta);
    card.update(device(Status::online, false, "https://127.0.0.1:1/wall.png"));
    EXPECT_EQ(card.wallpaperAddress(), sized);
    settle(sized);
    EXPECT_FALSE(card.showsDefaultWallpaper());
    EXPECT_EQ(middle(card.wallpaper()->picture()), QColor(Qt::magenta).rgb());
}

TEST_F(DesktopCardPictureTest, ALateWallpaperOfAnotherDeviceIsDropped) {
    const std::string sized = cachedWallpaper("https://127.0.0.1:1/late.png", Qt::magenta);
    card.update(device(Status::online, false, "https://127.0.0.1:1/late.png"));
    // The next device has no wallpaper: its default picture must stay when the first one's arrives.
    card.update(device(Status::online));
    settle(sized);
    finishBlurs();
    EXPECT_TRUE(card.showsDefaultWallpaper());
    EXPECT_NE(middle(card.wallpaper()->picture()), QColor(Qt::magenta).rgb());
}

TEST_F(DesktopCardPictureTest, ScreenshotsOfTheCardInItsStates) {
    const QString folder = QStringLiteral(VELKOR_SCREENSHOT_FOLDER);
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string sized = cachedWallpaper("https://127.0.0.1:1/shot.png", QColor(40, 110, 190), true);
    auto save = [&](const char* name) {
        finishBlurs();
        card.layoutSubtreeIfNeeded();
        EXPECT_TRUE(card.grab().save(folder + "/" + name));
    };
    card.update(device(Status::online, true, "https://127.0.0.1:1/shot.png"));
    settle(sized);
    save("nowdevice-card-online.png");
    card.update(device(Status::offline, true, "https://127.0.0.1:1/shot.png"));
    save("nowdevice-card-offline-wake.png");
    QTest::mouseClick(card.wakeOnLanButton(), Qt::LeftButton);
    card.setWakeOnLanCountdownText(WakeOnLanCountdown::kCommandSent);
    card.setWakeOnLanCountdownText(WakeOnLanCountdown::started().text());
    testLoop().advance(NowDeviceDesktopView::kBootingDelay);
    save("nowdevice-card-counting-down.png");
    // The device came up: the page ends the count-down.
    card.setWakeOnLanCountdownText("");
    card.update(device(Status::hasConnectByLocal, true, "https://127.0.0.1:1/shot.png"));
    save("nowdevice-card-controlled-here.png");
}

} // namespace
