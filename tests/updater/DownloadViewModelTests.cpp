/*
 * Checks the model behind the download window without a real download: the progress figure, the
 * arguments it accepts, its control button and a failing install. The tests drive the model
 * directly, then look at its status and at the events recorded by the shared fixture.
 */
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/ViewModel/DownloadViewModel.h"

using namespace VelkorUpdater;

namespace {

TEST(DownloadViewModelPercentTest, TheDownloadFillsEightyPercent) {
    // The fraction is scaled to 80 and rounded up, then kept within 0 and 80. So 0.0125 gives
    // exactly 1, while 0.013 gives 1.04 and becomes 2.
    const std::pair<double, int> cases[] = {{0.0, 0},    {0.001, 1}, {0.0125, 1}, {0.013, 2}, {0.5, 40},
                                            {0.999, 80}, {1.0, 80},  {1.5, 80},   {-1.0, 0}};
    for (const auto& [fraction, percent] : cases)
        EXPECT_EQ(DownloadViewModel::percentFor(fraction), percent) << fraction;
}

class DownloadViewModelTest : public UpdaterTest {
protected:
    std::shared_ptr<DownloadViewModel> model =
        std::make_shared<DownloadViewModel>(DownloadViewModelServices{.downloadFolder = scratch / "download"});
};

TEST_F(DownloadViewModelTest, TheSixRequiredArgumentsComeTogetherOrNotAtAll) {
    const std::map<std::string, std::string> all = {{"url", "u"},           {"md5", "m"},         {"changeLog", "c"},
                                                    {"appPath", "p"},       {"appName", "n"},     {"appFolder", "f"},
                                                    {"versionName", "1.2"}, {"versionCode", "12"}};
    model->configure(all);
    EXPECT_EQ(model->url, "u");
    EXPECT_EQ(model->appFolder, "f");
    EXPECT_EQ(model->versionText(), "V1.2");

    auto missing = all;
    missing.erase("changeLog");
    missing.erase("versionCode");
    auto other = std::make_shared<DownloadViewModel>(DownloadViewModelServices{});
    // Without changeLog none of the required group is taken, so url and md5 stay empty although
    // both were given. The version name is read on its own, but gives no version text here.
    other->configure(missing);
    EXPECT_EQ(other->url, "");
    EXPECT_EQ(other->md5, "");
    EXPECT_EQ(other->versionName, "1.2");
    EXPECT_EQ(other->versionText(), std::nullopt);
}

TEST_F(DownloadViewModelTest, TheControlButtonBeforeAnyDownloadDoesNothing) {
    model->toggleDownload();
    testLoop().drain();
    // The status is already downloading before any download starts, so this shows that the button
    // changed nothing.
    EXPECT_EQ(model->updaterStatus.value(), UpdaterStatus::downloading);
    EXPECT_TRUE(eventIds().empty());
}

TEST_F(DownloadViewModelTest, AnUnreadablePackageFailsTheDigestWithCodeMinusOne) {
    // Set by hand because setupApp() isn't called here; without it the events checked below would
    // not be recorded.
    delegate->initMorvith = true;
    model->packagePath = scratch / "download/missing.zip";
    model->installPackage();
    // The failure is awaited on the loop. A missing package takes the same path as a wrong digest,
    // with code -1.
    ASSERT_TRUE(testLoop().runUntil([&] { return model->updaterStatus.value() == UpdaterStatus::installError; }));
    ASSERT_EQ(eventIds(), (std::vector<std::string>{"install_update_start", "install_update_fail"}));
    std::lock_guard lock(mutex);
    ASSERT_TRUE(events[1].error);
    EXPECT_EQ(events[1].error->code, -1);
    EXPECT_EQ(events[1].error->message, "md5校验失败");
}

} // namespace
