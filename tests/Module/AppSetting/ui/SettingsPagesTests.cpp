// The Settings, deletion, about, mobile-download and older settings pages on Qt: their wiring to the models.

#include "AppDelegate/AppDelegate.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/UserDefault.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Tools/SetStartupItemHelper.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NSLabelClickableLinks.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/AboutApp/AboutAppView.h"
#include "Module/AboutApp/AboutAppViewController.h"
#include "Module/AboutApp/AboutAppWindowController.h"
#include "Module/AppSetting/View/AppSettingRow.h"
#include "Module/AppSetting/View/DeleteAccountStep1View.h"
#include "Module/AppSetting/View/DeleteAccountStep2View.h"
#include "Module/AppSetting/View/DeleteAccountView.h"
#include "Module/AppSetting/ViewController/AppSettingViewController.h"
#include "Module/AppSetting/ViewController/ModalInputBlock.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Module/AppSetting/Window/AppSettingWindowController.h"
#include "Module/DownloadMobile/DownloadMobileView.h"
#include "Module/DownloadMobile/DownloadMobileViewController.h"
#include "Module/DownloadMobile/DownloadMobileWindowController.h"
#include "Module/Feedback/FeedbackViewController.h"
#include "Module/Feedback/FeedbackWindowController.h"
#include "Module/Setting/Controller/SettingViewController.h"
#include "Platform/Bundle.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakePreferences.h"
#include "Quillet/Quillet.h"
#include "Resources/AssetImage.h"
#include "Ruvane/MacButton.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Our widgets carry no meta-object of their own, so they are told apart by their C++ type.
template <class T> std::vector<T*> childrenOfType(QWidget* root) {
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

class SettingsPagesTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(preferences);
        KeyValueStorageManager::resetSharedForTesting();
    }
    void TearDown() override {
        KeyValueStorageManager::resetSharedForTesting();
        Preferences::setStandard(nullptr);
    }
    static bool storedAutoStart() {
        return UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).get();
    }

    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
};

TEST_F(SettingsPagesTest, TheDeletionRowOpensOneDeletionWindowThatKeepsInputFromTheSettingsWindow) {
    AppSettingWindowController controller;
    controller.window()->show();
    auto rows = childrenOfType<AppSettingRow>(controller.window());
    ASSERT_EQ(rows.size(), 2u);
    // The page's own size: its rows' texts fit its width on this system's fonts.
    EXPECT_EQ(controller.window()->size(), controller.contentVC().view()->size());
    EXPECT_EQ(controller.window()->width(), AppSettingViewController::kWidth);
    EXPECT_GE(controller.window()->height(), AppSettingViewController::kHeight);

    QToolButton* deletion = rows[1]->logoutButton();
    ASSERT_TRUE(deletion);
    QTest::mouseClick(deletion, Qt::LeftButton);
    BaseWindow* deletionWindow = controller.contentVC().deleteAccountWindow();
    ASSERT_TRUE(deletionWindow);
    EXPECT_TRUE(controller.contentVC().isDeleteAccountModal());
    EXPECT_FALSE(deletionWindow->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(ModalInputBlock::letsThrough(deletionWindow, deletion));
    EXPECT_TRUE(ModalInputBlock::letsThrough(deletionWindow, deletionWindow));
    // Clicks on the Settings window go nowhere while the deletion window is modal.
    int shown = 0;
    controller.contentVC().appSettingModel().onShowDeleteAccountWindow = [&] { ++shown; };
    QTest::mouseClick(deletion, Qt::LeftButton);
    EXPECT_EQ(shown, 0);

    // Step 1's cancel closes the window and ends the block.
    auto steps = childrenOfType<DeleteAccountStep1View>(deletionWindow);
    ASSERT_EQ(steps.size(), 1u);
    DeleteAccountStep1View* step1 = steps[0];
    QTest::mouseClick(step1->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.contentVC().deleteAccountWindow());
    EXPECT_FALSE(controller.contentVC().isDeleteAccountModal());
}

TEST_F(SettingsPagesTest, TheTermsMustBeScrolledToTheirEndBeforeStepTwo) {
    auto model = std::make_shared<DeleteAccountViewModel>("demo@example.com");
    DeleteAccountView view(model);
    view.show();
    QApplication::processEvents();
    DeleteAccountStep1View* step1 = view.step1();
    EXPECT_FALSE(step1->nextButton()->isEnabled());

    QScrollBar* bar = step1->termsBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the terms fit the box; the fixture needs them longer";
    // From the keyboard: End reads them to their end, Home goes back to the top.
    QTest::keyClick(step1->termsBox(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(step1->nextButton()->isEnabled());
    QTest::keyClick(step1->termsBox(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(step1->nextButton()->isEnabled());

    QTest::mouseClick(step1->nextButton(), Qt::LeftButton);
    testLoop().drain();
    EXPECT_TRUE(view.step2()->isVisible());
    // Back to step 1 starts the terms unread again.
    QTest::mouseClick(view.step2()->backButton(), Qt::LeftButton);
    testLoop().drain();
    EXPECT_TRUE(step1->isVisible());
    EXPECT_FALSE(step1->nextButton()->isEnabled());
}

TEST_F(SettingsPagesTest, StepTwoDeletesOnlyWithACodeAndTheTick) {
    auto model = std::make_shared<DeleteAccountViewModel>("demo@example.com");
    std::vector<std::string> sent;
    model->onDelete = [&](const std::string& code) { sent.push_back(code); };
    model->currentStep = DeleteAccountStep::step2;
    DeleteAccountView view(model);
    view.show();
    testLoop().drain();
    DeleteAccountStep2View* step2 = view.step2();

    QTest::keyClicks(step2->codeField(), " 123456 ");
    QTest::mouseClick(step2->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(sent.empty());
    QTest::mouseClick(step2->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(step2->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<std::string>{"123456"});
    testLoop().drain();
    EXPECT_FALSE(step2->codeField()->isEnabled());
    EXPECT_FALSE(step2->sendButton()->isEnabled());
    // While the deletion runs, Delete shows its turning ring instead of its title.
    EXPECT_TRUE(step2->deleteSpinner()->isVisible());
    EXPECT_TRUE(step2->deleteSpinner()->isRotating());
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"))
        view.grab().save(QString::fromLocal8Bit(folder) + "/delete-account-deleting.png");
    model->isDeleting = false;
    testLoop().drain();
    EXPECT_FALSE(step2->deleteSpinner()->isVisible());
    EXPECT_FALSE(step2->deleteSpinner()->isRotating());
}

TEST_F(SettingsPagesTest, TheAboutLinksOpenTheirPages) {
    std::vector<QUrl> opened;
    AboutAppView::setURLOpener([&](const QUrl& url) { opened.push_back(url); });
    AboutAppWindowController controller;
    AboutAppView* view = controller.contentVC().aboutAppView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->versionLabel()->stringValue().startsWith("V"));
    EXPECT_EQ(controller.window()->width(), 280);
    EXPECT_GE(controller.window()->height(), 300);

    view->linkClicked(view->userAgreementLabel()->stringValue(), QUrl(AboutAppView::userAgreementLabelLink()));
    const QUrl site(QString::fromStdString(Environment::webSiteURL()));
    view->linkClicked(site.authority(), std::nullopt);
    view->linkClicked("Privacy Policy", std::nullopt);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toString(), site.toString() + "/license/user-agreement.html");
    EXPECT_EQ(opened[1].toString(), site.toString() + "/");
    AboutAppView::setURLOpener([](const QUrl&) {});
}

// The about window as each product line's build shows it: the overseas line has its own logo, no web-site line,
// its own agreement and privacy pages, larger link texts and a smaller gap above the version.
TEST_F(SettingsPagesTest, TheAboutWindowFollowsTheProductLineItIsBuiltFor) {
    const auto saved = Bundle::main();
    struct Case {
        const char* line;
        const char* logo;
        bool showsSite;
        QString agreementPath;
        QString privacyPath;
        int linkSize;
        int versionGap;
    };
    const Case cases[] = {
        {"velkor", "icon_login_logo", true, "/license/user-agreement.html", "/license/privacy-policy.html", 13, 32},
        {"national", "icon_login_logo", true, "/license/user-agreement.html", "/license/privacy-policy.html", 13, 32},
        {"brenvikOversea", "icon_about_logo_oversea", false, "/d/g/dorvane/c/intl_ts", "/d/g/dorvane/c/intl_pp", 14,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Bundle::setMain(std::make_shared<Bundle>(
            BundleInfo{"com.zentro.Velkor", "1.2.3", "7", c.line, saved ? saved->resourcePath() : std::nullopt}));
        AppInfo::resetForTesting();
        std::vector<QUrl> opened;
        AboutAppView::setURLOpener([&](const QUrl& url) { opened.push_back(url); });
        {
            AboutAppWindowController controller;
            controller.window()->show();
            QApplication::processEvents();
            AboutAppView* view = controller.contentVC().aboutAppView();
            ASSERT_TRUE(view);
            EXPECT_EQ(view->logoImageView()->pixmap().toImage(), assetImage(c.logo).toImage());
            EXPECT_EQ(view->versionLabel()->stringValue(), "V1.2.3");
            EXPECT_EQ(view->versionLabel()->y() - view->logoImageView()->geometry().bottom() - 1, c.versionGap);
            EXPECT_EQ(view->officialWebsite()->stringValue().isEmpty(), !c.showsSite);
            EXPECT_EQ(view->officialWebsite()->height(), 20) << "the line keeps its place";
            for (auto* label : {view->userAgreementLabel(), view->privacyPolicyLabel(), view->thirdCopyrightLabel()}) {
                const auto runs = label->attributedStringValue().runs();
                ASSERT_EQ(runs.size(), 1u);
                ASSERT_TRUE(runs[0].attributes.font);
                EXPECT_EQ(runs[0].attributes.font->pixelSize(), c.linkSize);
                EXPECT_EQ(runs[0].attributes.font->weight(), appFont(c.linkSize, QFont::Medium).weight());
            }
            const auto link = [](NSLabelClickableLinks* label) {
                return QUrl(label->attributedStringValue().runs().at(0).attributes.link->url);
            };
            EXPECT_EQ(link(view->userAgreementLabel()).scheme(), "https");
            EXPECT_EQ(link(view->userAgreementLabel()).path(), c.agreementPath);
            EXPECT_EQ(link(view->privacyPolicyLabel()).path(), c.privacyPath);
            view->linkClicked(view->privacyPolicyLabel()->stringValue(), link(view->privacyPolicyLabel()));
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].path(), c.privacyPath);
        }
        AboutAppView::setURLOpener([](const QUrl&) {});
    }
    Bundle::setMain(saved);
    AppInfo::resetForTesting();
}

TEST_F(SettingsPagesTest, TheMobileDownloadWindowShowsTheInvitationAndTheCode) {
    DownloadMobileWindowController controller;
    DownloadMobileView* view = controller.contentVC().downloadMobileView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->titleLabel()->stringValue(), "Scan to get the mobile app");
    EXPECT_EQ(view->qRCodeImageView()->size(), QSize(200, 200));
    EXPECT_EQ(controller.window()->size(), QSize(280, 358));
}

TEST_F(SettingsPagesTest, TheOlderPageStoresEachNewChoiceAndPutsARefusedSwitchBack) {
    auto item = std::make_shared<FakeLoginItem>();
    SetStartupItemHelper helper(item, [](bool on) {
        UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).set(on);
    });
    auto controller = std::make_shared<SettingViewController>(helper);
    SettingView& view = controller->settingView();
    EXPECT_TRUE(view.hideToMenuBarButton()->isSelected());
    EXPECT_FALSE(view.autoStartButton()->isSelected());

    view.didClickButton(view.exitProgramButton());
    EXPECT_TRUE(KeyValueStorageManager::shared().closeImmediately.get());
    view.didClickButton(view.hideToMenuBarButton());
    EXPECT_FALSE(KeyValueStorageManager::shared().closeImmediately.get());

    view.didClickButton(view.autoStartButton());
    EXPECT_TRUE(storedAutoStart());
    EXPECT_TRUE(view.autoStartButton()->isSelected());

    item->failure = Error("LoginItem", 13, "denied");
    view.didClickButton(view.autoStartButton());
    EXPECT_TRUE(storedAutoStart());
    EXPECT_TRUE(view.autoStartButton()->isSelected());
}

TEST_F(SettingsPagesTest, EachFeedbackPageHasItsOwnCollectionIdAndTheLatestIsReported) {
    auto application = std::make_shared<FakeShellApplication>();
    auto delegate = std::make_shared<AppDelegate>(application, AppDelegateServices{});
    AppDelegate::setShared(delegate);
    DeviceInfo::setDeviceID("R");
    KeyValueStorageManager::shared().lastTwoControlled.set({"A", "B"});

    FeedbackWindowController first;
    FeedbackWindowController second;
    const std::string firstId = first.contentVC().logCollectId();
    const std::string secondId = second.contentVC().logCollectId();
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(delegate->uploadLogEventCollectId, secondId);
    const auto& info = Quillet::Quillet::shared()->clientExtraInfo;
    EXPECT_EQ(info.at("log_collect_id"), JsonValue(secondId));
    EXPECT_EQ(info.at("controller_device_id"), JsonValue("R"));
    EXPECT_EQ(info.at("controlled_device_id_2"), JsonValue("B"));
    EXPECT_EQ(first.window()->size(), QSize(716, 540));

    // A new page at another path replaces the portal and makes a new id.
    QWidget* portal = first.contentVC().portal();
    first.contentVC().setPath(Quillet::FeedbackPath(Quillet::FeedbackPath::Kind::recordList));
    EXPECT_NE(first.contentVC().portal(), portal);
    EXPECT_EQ(delegate->uploadLogEventCollectId, first.contentVC().logCollectId());

    DeviceInfo::setDeviceID(std::nullopt);
    AppDelegate::setShared(nullptr);
}

} // namespace
