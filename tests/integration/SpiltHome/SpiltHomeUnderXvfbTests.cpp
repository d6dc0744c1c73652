// The home window as the running program makes it (the application delegate with the home window's wiring) on a
// private X server, against DevService with its demo account: the new-features sheet with the pictures DevService
// serves, and the current device's card. Screenshots go to VELKOR_SCREENSHOT_DIR, else to the build folder.

#include "Common/UI/CustomLabel.h"
#include "Common/UI/SpinningIndicator.h"
#include "DevService/WallpaperEndpoints.h"
#include "Extension/ImageHelpers.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/View/VersionUpdateMessagePageView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallpaperEnterDesktopLabel.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Common/Common/DeviceInfo.h"
#include "Module/NowDevice/ViewModel/NowDeviceViewModel.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

#include <QLabel>
#include <cmath>

namespace {

class SpiltHomeUnderXvfbTest : public SpiltHomeProgramUnderXvfbTest {
protected:
    [[nodiscard]] std::shared_ptr<VersionUpdateMessageViewController> sheet() const {
        auto* root = home();
        if (!root || !root->home())
            return nullptr;
        for (const auto& shown : root->home()->contentVC()->presentedViewControllers())
            if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shown))
                return found;
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* root = home();
        return root && root->home()
                   ? std::dynamic_pointer_cast<NowDeviceController>(root->home()->contentVC()->contentItem())
                   : nullptr;
    }
    // The home window with its device page shown and its own connection up, the new-features sheet closed.
    void openSettledHomeWindow() {
        delegate->setupRootWindow(true);
        ASSERT_NE(home(), nullptr);
        ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
        click(&sheet()->alertView().cancelButton());
        ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }));
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->deviceStatus() == DeviceLocalStatus::online &&
                   home()->home()->contentVC()->homeConnectViewModel()->connectionState.value() ==
                       SpiltHomeConnectionState::normal;
        }));
        // What moves once (the sheet going, the page coming) has ended.
        for (int i = 0; i < 3; ++i) {
            testLoop().advance(1);
            XvfbApplication::settle(100);
        }
    }

    // The picture DevService serves at the address, as the sheet draws it into its picture area.
    static QImage served(const std::string& address) {
        const auto slash = address.rfind('/');
        const std::string file = address.substr(slash + 1);
        const std::string name = file.substr(0, file.size() - 4);
        const std::string bytes = DevServiceWallpapers::picture(name, 1316, 600);
        const QImage picture = QImage::fromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
        return resizedToFit(picture, QSizeF(658, 300));
    }
};

TEST_F(SpiltHomeUnderXvfbTest, TheNewFeaturesSheetShowsTheServedPictureOnEveryPage) {
    delegate->setupRootWindow(true);
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    auto shown = sheet();
    auto& alert = shown->alertView();
    const auto& infos = alert.paging().infos();
    ASSERT_EQ(infos.size(), 3u) << "the demo account's three pages";
    ASSERT_TRUE(waitFor([&] {
        for (const auto* page : alert.pages())
            if (page->imageView().pixmap().isNull())
                return false;
        return true;
    }));

    const QColor card = Qt::white;
    for (size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(i);
        alert.scrollToPage(int(i));
        XvfbApplication::settle(200);
        const auto address = alert.paging().pictureAddress(int(i));
        ASSERT_TRUE(address.has_value());
        EXPECT_TRUE(address->starts_with(sharedDevService().address())) << "named at the running service";
        const QImage expected = served(*address);
        // What the screen shows over the page's picture area, not only what the view holds.
        const QImage onScreen = alert.grab().toImage();
        int matching = 0;
        int points = 0;
        // Points clear of the arrows, which lie over the picture's left and right edges.
        for (int y = 30; y < 300; y += 45) {
            for (int x = 70; x < 618; x += 60) {
                ++points;
                const QColor want = expected.pixelColor(x, y);
                const QColor got =
                    onScreen.pixelColor(int(x * onScreen.devicePixelRatio()), int(y * onScreen.devicePixelRatio()));
                EXPECT_NE(got.rgb(), card.rgb());
                if (std::abs(want.red() - got.red()) <= 6 && std::abs(want.green() - got.green()) <= 6 &&
                    std::abs(want.blue() - got.blue()) <= 6)
                    ++matching;
            }
        }
        EXPECT_EQ(matching, points);
        screenshot(alert.window(), QStringLiteral("newfeatures-page-%1.png").arg(i + 1));
    }
    alert.scrollToPage(0);
    XvfbApplication::settle(200);
    screenshot(alert.window(), "newfeatures.png");

    // The dismiss button closes the sheet.
    click(&alert.cancelButton());
    ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }));
    // Shown once per version: the next home page does not ask again.
    EXPECT_EQ(KeyValueStorageManager::shared().updateMessageStart.get(), true);
}

// "Go to Desktop" lies on the device's wallpaper: it is drawn light and shadowed, and it stands out from the
// picture around it.
TEST_F(SpiltHomeUnderXvfbTest, TheDeviceCardsEnterDesktopTextIsLightOnTheWallpaper) {
    delegate->setupRootWindow(true);
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    click(&sheet()->alertView().cancelButton());
    ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }));
    ASSERT_TRUE(waitFor([&] {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceStatus() == DeviceLocalStatus::online &&
               !page->desktopView()->showsDefaultWallpaper() && page->desktopView()->isVisible();
    }));
    auto* card = nowPage()->desktopView();
    // The pointer over the picture brings the text up.
    auto* hover = card->hoverView();
    moveTo(hover, QPoint(hover->width() / 2, hover->height() / 3));
    XvfbApplication::settle(1200);
    auto* label = card->enterDesktopLabel();
    ASSERT_TRUE(label->isVisible());
    CustomLabel* title = label->titleLabel();
    ASSERT_TRUE(title->textColor().has_value());
    EXPECT_GE(title->textColor()->lightnessF(), 0.95);
    ASSERT_NE(title->existingLayerEffect(), nullptr);
    const auto& shadow = title->existingLayerEffect()->shadow();
    ASSERT_TRUE(shadow.has_value());
    EXPECT_LE(shadow->color.lightnessF(), 0.05);
    EXPECT_GE(shadow->color.alphaF(), 0.29);

    // On screen, the lightest pixels of the text are far lighter than the picture under the label on average.
    const QImage shot = card->grab().toImage();
    const QRect area(title->mapTo(card, QPoint(0, 0)), title->size());
    int brightest = 0;
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = qGray(shot.pixel(int(x * shot.devicePixelRatio()), int(y * shot.devicePixelRatio())));
            brightest = std::max(brightest, lightness);
            sum += lightness;
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_GE(brightest, 235);
    EXPECT_GE(brightest - sum / count, 60);
    screenshot(card, "devicecard.png");
    moveToGlobal(QPoint(1400, 880));
}

// Every start passes through "connecting", which starts the spinner of the connection-failure notice; once the
// connection is up the notice is out of sight, and the idle window draws nothing: no frame of any animation falls
// due on the main queue.
TEST_F(SpiltHomeUnderXvfbTest, TheIdleHomeWindowRunsNoAnimation) {
    openSettledHomeWindow();
    auto* notice = home()->home()->window()->findChild<QWidget*>("homeConnectionFailNotice");
    ASSERT_NE(notice, nullptr) << "the start did not pass through connecting: the test shows nothing";
    SpinningIndicator* spinner = nullptr;
    for (auto* child : notice->findChildren<QWidget*>())
        spinner = spinner ? spinner : dynamic_cast<SpinningIndicator*>(child);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating()) << "the start did not pass through connecting: the test shows nothing";

    const size_t fired = testLoop().advance(1);
    std::printf("timed tasks in one idle second: %zu\n", fired);
    EXPECT_LT(fired, 10u);
}

// Only a session makes a participant: after sign-in no device lists this computer, a control session makes it
// Studio PC's only participant with the control join type, and its end removes it; the page's top bar follows
// each change through the home window's pushes, without a reload of its own.
TEST_F(SpiltHomeUnderXvfbTest, AControlSessionIsTheDevicesOnlyParticipantAndItsEndRemovesIt) {
    openSettledHomeWindow();
    const std::string self = DeviceInfo::deviceID().value_or("");
    const auto participants = [] { return sharedDevService().hook().account().device(kHomeDevice)->participants; };
    for (const auto& device : sharedDevService().hook().account().devices) {
        SCOPED_TRACE(device.deviceId);
        for (const auto& participant : device.participants)
            EXPECT_NE(participant.deviceId, self);
    }
    EXPECT_TRUE(participants().empty());
    const auto topZone = [&] { return nowPage()->viewModel()->topZoneDisplayTpe; };
    EXPECT_EQ(topZone(), NowDeviceHomeHeaderType::none);

    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return participants().size() == 1; }));
    EXPECT_EQ(participants().front().deviceId, self);
    EXPECT_EQ(participants().front().userJoinType, 1);
    EXPECT_TRUE(waitFor([&] {
        auto device = nowPage()->viewModel()->currentDevice;
        return topZone() == NowDeviceHomeHeaderType::controller && device &&
               device->localStatus == DeviceLocalStatus::hasConnectByLocal;
    }));

    window->window()->close();
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    EXPECT_TRUE(waitFor([&] { return participants().empty(); }));
    EXPECT_TRUE(waitFor([&] { return topZone() == NowDeviceHomeHeaderType::none; }));
}

} // namespace
