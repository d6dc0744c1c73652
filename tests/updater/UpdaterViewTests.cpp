/*
 * Checks what the updater's window shows for a given state of its DownloadViewModel, and that the
 * light look wins over a dark desktop palette. The view tests bind an UpdaterView to a model, set
 * the model's fields and read the widgets, draining the test loop after changes to a bound model.
 * The window test measures the title strip of a controller built around its content. The
 * appearance test needs no fixture, as it works on the QApplication palette.
 */
#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacButton.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/UpdaterViewController.h"
#include "updater/View/DownloadingBar.h"
#include "updater/View/UpdaterView.h"
#include "updater/Window/LightAppearance.h"
#include "updater/Window/UpdaterWindow.h"
#include "updater/Window/UpdaterWindowController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextEdit>
#include <cerrno>

using namespace VelkorUpdater;

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

class UpdaterViewTest : public UpdaterTest {
protected:
    std::shared_ptr<DownloadViewModel> model = std::make_shared<DownloadViewModel>(
        DownloadViewModelServices{.client = std::make_shared<HTTPClient>(), .downloadFolder = scratch / "download"});
    UpdaterView view{QRect(0, 0, 640, 480)};
};

TEST_F(UpdaterViewTest, TheButtonAndStatusLineFollowTheModel) {
    struct Case {
        UpdaterStatus status;
        std::string button;
        bool enabled;
        std::string statusLine;
    };
    const Case cases[] = {
        {UpdaterStatus::downloading, Localizable::Updater::pause(), true, Localizable::Updater::download()},
        {UpdaterStatus::pause, Localizable::Updater::continue_(), true, Localizable::Updater::download()},
        {UpdaterStatus::error, Localizable::Updater::retry(), true, Localizable::Updater::downloadError()},
        {UpdaterStatus::installing, Localizable::Updater::pause(), false, Localizable::Updater::installing()},
        {UpdaterStatus::installError, Localizable::Updater::retry(), true, Localizable::Updater::installError()},
        // The finished page keeps the installing title, disabled.
        {UpdaterStatus::installing, Localizable::Updater::pause(), false, Localizable::Updater::installing()},
        {UpdaterStatus::complete, Localizable::Updater::pause(), false, Localizable::Updater::updateSuccess()},
    };
    view.configWithViewModel(model);
    for (const auto& c : cases) {
        model->updaterStatus = c.status;
        // Draining lets work queued by the status change finish before the widgets are read.
        testLoop().drain();
        EXPECT_EQ(view.controlButton()->appearance(Ruvane::MacButtonVariant::normal).title, text(c.button))
            << updaterStatusName(c.status);
        EXPECT_EQ(view.controlButton()->isEnabled(), c.enabled) << updaterStatusName(c.status);
        EXPECT_EQ(view.downloadingBar()->statusLabel()->stringValue(), text(c.statusLine))
            << updaterStatusName(c.status);
    }
}

// An installation refused for a folder this user cannot write says so, with the folder; the next failure of
// another kind says only that it failed.
TEST_F(UpdaterViewTest, AnInstallationFolderThatCannotBeWrittenIsNamedOnTheStatusLine) {
    view.configWithViewModel(model);
    // The folder is set before the status, so it is already there when the change to installError
    // is handled. With no cause set, the line is the general folder-not-writable one.
    model->unwritableFolder = std::filesystem::path("/opt/velkor");
    model->updaterStatus = UpdaterStatus::installError;
    testLoop().drain();
    EXPECT_EQ(view.downloadingBar()->statusLabel()->stringValue(),
              text(Localizable::Updater::folderNotWritable("/opt/velkor")));
    // A disk or a quota filled while unpacking names the folder and the cause.
    for (const auto& [cause, line] : {std::pair{ENOSPC, Localizable::Updater::diskFull("/opt")},
                                      std::pair{EDQUOT, Localizable::Updater::quotaFull("/opt")}}) {
        // Going back to downloading makes the next installError a real change of status, not a
        // repeat of the value already held.
        model->updaterStatus = UpdaterStatus::downloading;
        model->unwritableFolder = std::filesystem::path("/opt");
        model->unwritableCause = cause;
        model->updaterStatus = UpdaterStatus::installError;
        testLoop().drain();
        EXPECT_EQ(view.downloadingBar()->statusLabel()->stringValue(), text(line)) << cause;
    }
    // With the folder and cause cleared, the same status must fall back to the plain text and keep
    // nothing of the quota message before it.
    model->updaterStatus = UpdaterStatus::downloading;
    model->unwritableFolder.reset();
    model->unwritableCause = 0;
    model->updaterStatus = UpdaterStatus::installError;
    testLoop().drain();
    EXPECT_EQ(view.downloadingBar()->statusLabel()->stringValue(), text(Localizable::Updater::installError()));
}

TEST_F(UpdaterViewTest, TheFillTakesItsShareOfTheTrack) {
    view.configWithViewModel(model);
    const int track = view.downloadingBar()->barView()->width();
    // The expected widths rest on this track: 560 is the 640 view less 80, and 80 percent of 560
    // is 448. A different track stops the test here, before the widths mislead.
    ASSERT_EQ(track, 560);
    for (const auto& [percent, width] : {std::pair{0, 0}, std::pair{80, 448}, std::pair{100, 560}}) {
        model->downloadingPercent = percent;
        testLoop().drain();
        EXPECT_EQ(view.downloadingBar()->readyView()->width(), width);
        EXPECT_EQ(view.downloadingBar()->percentLabel()->stringValue(), QString::number(percent) + "%");
    }
}

TEST_F(UpdaterViewTest, TheSubtitleShowsTheVersionOnlyWhenThereIsOne) {
    model->changeLog = "line one\nline two";
    view.configWithViewModel(model);
    EXPECT_EQ(view.subTitleLabel()->stringValue(), text(Localizable::Updater::pleaseUpdateVersion()));
    EXPECT_EQ(view.changeLog()->toPlainText(), "line one\nline two");

    // A second view is bound after the version is set, so the text is checked as it stands at
    // binding. The code 200 is not part of the expected subtitle.
    UpdaterView other(QRect(0, 0, 640, 480));
    model->versionName = "2.0.0";
    model->versionCode = "200";
    other.configWithViewModel(model);
    EXPECT_EQ(other.subTitleLabel()->stringValue(), text(Localizable::Updater::pleaseUpdateVersion()) + " V2.0.0");
}

TEST_F(UpdaterViewTest, TheWindowIsFixedWithOnlyTheCloseButtonInTheTitleStrip) {
    UpdaterWindow asked(Ruvane::Rect(10, 10, 900, 900), BaseWindow::resizable | BaseWindow::miniaturizable);
    EXPECT_EQ(asked.size(), QSize(640, 480));
    EXPECT_FALSE(asked.isResizable());

    // Without arguments the download has no address and fails at once.
    auto content = std::make_shared<UpdaterViewController>(
        delegate, DownloadViewModelServices{.client = std::make_shared<HTTPClient>(), .downloadFolder = scratch / "d"},
        std::vector<std::string>{"p"});
    UpdaterWindowController controller(content);
    controller.windowDidLoad();
    auto* buttons = controller.windowButtons();
    ASSERT_TRUE(buttons);
    // The button's geometry is relative to the button view, so the view's own position is added to
    // get coordinates in its parent.
    const QRect close = buttons->closeButton()->geometry().translated(buttons->pos());
    EXPECT_EQ(close.left(), 20);
    // A centre at 24 is half of the 48 expected below as the height of the strip.
    EXPECT_EQ(close.top() + close.height() / 2.0, 24.0);
    // isVisibleTo() asks whether the button would show once its parent does, so a hidden button is
    // told apart from one whose window is just not shown.
    EXPECT_FALSE(buttons->miniaturizeButton()->isVisibleTo(buttons));
    EXPECT_FALSE(buttons->zoomButton()->isVisibleTo(buttons));
    EXPECT_EQ(content->moveWindowView()->height(), 48);
}

} // namespace

namespace {

TEST(UpdaterAppearance, ADarkDesktopStillGetsTheLightLook) {
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    // Made before the switch, `shown` must be recoloured in place, while `made` below is created
    // with the light palette already selected.
    QWidget shown;
    // Proves the dark palette took hold: grey 30 has lightness 30, under the 128 midpoint. Without
    // this the checks below could pass on a desktop that was light all along.
    ASSERT_LT(shown.palette().color(QPalette::Window).lightness(), 128);

    selectLightAppearance();
    QWidget made;
    // Lets pending palette change events reach the widgets before their colours are read.
    QCoreApplication::processEvents();
    for (const QWidget* widget : {&shown, &made}) {
        const bool early = widget == &shown;
        EXPECT_GE(widget->palette().color(QPalette::Window).lightness(), 128) << early;
        EXPECT_GE(widget->palette().color(QPalette::Base).lightness(), 128) << early;
        EXPECT_LT(widget->palette().color(QPalette::WindowText).lightness(), 128) << early;
    }
    QApplication::setPalette(before);
}

} // namespace
