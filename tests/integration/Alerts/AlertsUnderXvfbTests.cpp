// Alerts as the program shows them, on a private X server against DevService and a simulated device: the home
// window's sign-out alert holds that window only, and the file-transfer window's name-conflict question holds the
// program without ever leaving the screen apart from its window. Pressed, dragged and typed with XTest.

// clang-format off
// The toolkit's item views go before the X server's headers, whose macros (None) they would trip on.
#include <QTableView>
// clang-format on

#include "AppDelegate/FileTransferProgramWiring.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/UI/SheetAttachment.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/KeyValueStore.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <map>

namespace fs = std::filesystem;

namespace {

class AlertsUnderXvfb : public SpiltHomeProgramUnderXvfbTest {
protected:
    void SetUp() override {
        SpiltHomeProgramUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        local = scratch.path() / "local";
        fs::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        FileTransferProgramWiring::connect(delegate);
    }
    void closeWindows() override {
        if (delegate) {
            for (const auto& window : std::vector(delegate->fileWindowController))
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        }
        SpiltHomeProgramUnderXvfbTest::closeWindows();
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStore::setOpener(nullptr);
    }

    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }

    // The home window up, past the new-features sheet.
    QWidget* openHome() {
        delegate->setupRootWindow(true);
        EXPECT_NE(home(), nullptr);
        auto sheet = [&]() -> std::shared_ptr<VersionUpdateMessageViewController> {
            for (const auto& shown : homeVC()->presentedViewControllers())
                if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shown))
                    return found;
            return nullptr;
        };
        if (!waitFor([&] { return homeVC() && sheet() != nullptr; }))
            return nullptr;
        click(&sheet()->alertView().cancelButton());
        if (!waitFor([&] { return sheet() == nullptr; }))
            return nullptr;
        XvfbApplication::settle(300);
        return home()->home()->window();
    }

    // Opened as the home device page opens it, listing the local folder.
    FileTransferWindowController* openTransferWindow() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        auto* controller = FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
        if (!controller)
            return nullptr;
        auto& model = *controller->contentVC().viewModel();
        EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
        return controller;
    }

    static QAbstractButton* button(QMessageBox* alert, const std::string& title) {
        for (QAbstractButton* candidate : alert->buttons())
            if (candidate->text().toStdString() == title)
                return candidate;
        return nullptr;
    }

    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    fs::path local;
};

// While the sign-out alert shows, its window still moves by a drag on its background, and another window of the
// program still answers a click.
TEST_F(AlertsUnderXvfb, TheSignOutAlertHoldsItsWindowOnly) {
    ScratchFolder::write(local / "one.txt", "1");
    ScratchFolder::write(local / "two.txt", "2");
    QWidget* homeWindow = openHome();
    ASSERT_NE(homeWindow, nullptr);
    auto* transfer = openTransferWindow();
    ASSERT_NE(transfer, nullptr);
    QWidget* transferWindow = transfer->window();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    homeWindow->move(screen.topLeft());
    transferWindow->move(screen.right() + 1 - transferWindow->frameGeometry().width(),
                         screen.bottom() + 1 - transferWindow->frameGeometry().height());
    homeWindow->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == homeWindow; }));

    // The popover's Sign Out, as its row asks for it.
    homeVC()->toolBarMenuAction(SpiltHomeToolBarMenuAction::logout);
    QPointer<QMessageBox> alert;
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<QMessageBox*>(SheetAttachment::shownSheet(homeWindow));
        return alert != nullptr;
    }));
    XvfbApplication::settle(300);

    const QPoint before = homeWindow->pos();
    const QPoint grab = homeWindow->mapToGlobal(QPoint(homeWindow->width() - 200, 24));
    drag(grab, grab + QPoint(60, 40));
    EXPECT_TRUE(waitFor([&] { return homeWindow->pos() - before == QPoint(60, 40); }, 5))
        << "moved by " << (homeWindow->pos() - before).x() << "," << (homeWindow->pos() - before).y();

    transferWindow->raise();
    XvfbApplication::settle(300);
    auto& model = *transfer->contentVC().viewModel();
    auto& view = transfer->contentVC().fileTransferView();
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(model.localFileDataSource.begin(), model.localFileDataSource.end(),
                           [](const auto& row) { return row.name == "two.txt"; });
    }));
    std::size_t chosen = 0;
    while (chosen < model.localFileDataSource.size() && model.localFileDataSource[chosen].name != "two.txt")
        ++chosen;
    ASSERT_LT(chosen, model.localFileDataSource.size());
    auto* grid = view.localTableView->tableView();
    const QModelIndex index = grid->model()->index(int(chosen), 1);
    grid->scrollTo(index);
    pressAt(grid->viewport(), grid->visualRect(index).center());
    EXPECT_TRUE(
        waitFor([&] { return view.localTableView->selectedRowIndexes() == std::vector<std::size_t>{chosen}; }, 5))
        << "the transfer window ignored the click";

    ASSERT_FALSE(alert.isNull());
    EXPECT_TRUE(alert->isVisible());
    button(alert, LocalizedTable::text("Alert.no"))->click();
    EXPECT_TRUE(UserManager::shared().token.get().has_value());
}

// The name-conflict question hangs under the transfer window and stays on the screen with it, however it or its
// window is minimised; it keeps a long name inside a standard alert's width.
TEST_F(AlertsUnderXvfb, TheConflictQuestionIsNeverMinimisedApartFromItsWindow) {
    auto* transfer = openTransferWindow();
    ASSERT_NE(transfer, nullptr);
    QWidget* window = transfer->window();
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));

    const std::vector<std::string> choices = {LocalizedTable::text("FileTrans.Conflict.override"),
                                              LocalizedTable::text("FileTrans.Conflict.reserve"),
                                              LocalizedTable::text("FileTrans.Conflict.skip")};
    auto shownQuestion = [&] {
        QPointer<QMessageBox> found;
        EXPECT_TRUE(waitFor([&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(shown); box && box->isVisible())
                    found = box;
            return found != nullptr;
        }));
        return found;
    };
    // The same question about a short name gives the width a long one must keep to.
    transfer->contentVC().showFileConflictAlert(LocalizedTable::formatted("FileTrans.Conflict.title", "a.txt"), "",
                                                true, choices, [](int, bool) {});
    QPointer<QMessageBox> shortQuestion = shownQuestion();
    ASSERT_NE(shortQuestion, nullptr);
    const int ownWidth = shortQuestion->width();
    button(shortQuestion, LocalizedTable::text("FileTrans.Conflict.skip"))->click();
    ASSERT_TRUE(waitFor([&] { return shortQuestion.isNull() || !shortQuestion->isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return SheetAttachment::shownSheet(window) == nullptr; }));

    const std::string name = std::string(240, 'n') + "-report.txt";
    std::vector<std::pair<int, bool>> answers;
    transfer->contentVC().showFileConflictAlert(LocalizedTable::formatted("FileTrans.Conflict.title", name), "", true,
                                                choices,
                                                [&](int index, bool all) { answers.emplace_back(index, all); });
    QPointer<QMessageBox> question = shownQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(SheetAttachment::shownSheet(window), question.data()) << "not a sheet of the transfer window";
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == question; }));
    EXPECT_LE(question->width(), ownWidth) << "the name widened the question past its own width";
    // The name fills each line it wraps on: the text is no taller than laid out in full lines, with one line to
    // spare for the break before the name.
    QLabel* text = nullptr;
    QString plain;
    for (QLabel* label : question->findChildren<QLabel*>()) {
        QString shown = label->text();
        shown.remove(QChar(0x200B));
        if (shown.contains(QStringLiteral("-report.txt"))) {
            text = label;
            plain = shown;
        }
    }
    ASSERT_NE(text, nullptr);
    const QFontMetrics metrics(text->font());
    const int fullLines = int(std::ceil(double(metrics.horizontalAdvance(plain)) / text->contentsRect().width()));
    EXPECT_LE(text->height(), (fullLines + 1) * metrics.lineSpacing())
        << fullLines << " full lines; " << text->height() / metrics.lineSpacing() << " shown";
    screenshot(window, "conflict-question-window.png");
    screenshot(question, "conflict-question.png");

    struct Case {
        const char* name;
        std::function<void()> minimise;
    };
    const std::vector<Case> cases = {
        {"the minimise chord on the question", [&] { shell->performMiniaturizeOnKeyWindow(); }},
        {"the question minimised by itself", [&] { question->showMinimized(); }},
        {"its window minimised", [&] { window->showMinimized(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.minimise();
        XvfbApplication::settle(300);
        EXPECT_TRUE(waitFor(
            [&] {
                return question && question->isVisible() && !question->isMinimized() && !window->isMinimized() &&
                       QApplication::activeWindow() == question;
            },
            5))
            << "question minimised " << (question && question->isMinimized()) << ", window minimised "
            << window->isMinimized();
    }

    ASSERT_FALSE(question.isNull());
    button(question, LocalizedTable::text("FileTrans.Conflict.reserve"))->click();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, false}}));
}

} // namespace
