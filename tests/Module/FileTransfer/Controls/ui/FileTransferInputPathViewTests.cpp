// The path field offscreen over a real window model: a typed path trimmed on Enter, the shortcut menu of each
// side with its check mark and location header, choosing from it, and the arrow over the icon and the picker.

#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferLocationView.h"
#include "Platform/Paths.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/FileTransfer/Window/FileTransferWindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>
#include <gmock/gmock.h>

using Which = VexoPb_FileTransferFtpRequest;

namespace {

struct MenuRow {
    std::string title;
    bool checked = false;
    std::string toolTip;
};

class FileTransferInputPathViewTest : public FileTransferWindowTest {
protected:
    void SetUp() override {
        FileTransferWindowTest::SetUp();
        places->folders[LocalPlaces::Folder::desktop] = Paths::home() / "Desktop";
        places->folders[LocalPlaces::Folder::downloads] = Paths::home() / "Downloads";
    }
    void TearDown() override {
        local.reset();
        remote.reset();
        FileTransferWindowTest::TearDown();
    }

    FileTransferInputPathView& make(FileTransferListType type) {
        auto& view = type == FileTransferListType::local ? local : remote;
        view = std::make_unique<FileTransferInputPathView>(type);
        view->viewModel = viewModel;
        view->resize(300, 24);
        view->show();
        view->refreshLocalTable = [this](const std::string& path) { opened.push_back("local " + path); };
        view->refreshRemoteTable = [this](const std::string& path) { opened.push_back("remote " + path); };
        return *view;
    }
    static void pick(FileTransferInputPathView& view) {
        const QPointF at(8, 8);
        auto* picker = view.shortcutPathPicker();
        QMouseEvent down(QEvent::MouseButtonPress, at, picker->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picker, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, picker->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(picker, &up);
    }
    // The menu's rows; separators as "-", the location header as "[location]".
    static std::vector<MenuRow> rows(const FileTransferInputPathView& view) {
        std::vector<MenuRow> found;
        if (!view.shortcutMenu())
            return found;
        for (auto* action : view.shortcutMenu()->actions()) {
            MenuRow row;
            if (action->isSeparator())
                row.title = "-";
            else if (auto* header = qobject_cast<QWidgetAction*>(action))
                row.title = dynamic_cast<FileTransferLocationView*>(header->defaultWidget()) ? "[location]" : "?";
            else
                row.title = action->data().toString().toStdString();
            row.checked = action->isChecked();
            row.toolTip = action->toolTip().toStdString();
            found.push_back(row);
        }
        return found;
    }
    static QAction* item(const FileTransferInputPathView& view, const std::string& title) {
        for (auto* action : view.shortcutMenu()->actions())
            if (action->data().toString().toStdString() == title)
                return action;
        return nullptr;
    }

    std::unique_ptr<FileTransferInputPathView> local;
    std::unique_ptr<FileTransferInputPathView> remote;
    std::vector<std::string> opened;
};

std::vector<std::string> titles(const std::vector<MenuRow>& rows) {
    std::vector<std::string> found;
    for (const auto& row : rows)
        found.push_back(row.title);
    return found;
}

} // namespace

TEST_F(FileTransferInputPathViewTest, EnterHandsTheTrimmedPathToThePaneOfItsSide) {
    const std::pair<QString, std::string> cases[] = {
        {"  /home/tester/Documents \t", "/home/tester/Documents"},
        {"\n/tmp/a b\n", "/tmp/a b"},
        {QString::fromUtf8("\u00a0C:\\Users\u3000"), "C:\\Users"},
        {"   ", ""},
    };
    for (auto type : {FileTransferListType::local, FileTransferListType::remote}) {
        auto& view = make(type);
        const std::string side = type == FileTransferListType::local ? "local " : "remote ";
        for (const auto& [typed, path] : cases) {
            opened.clear();
            view.filePathTextField()->setText(typed);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(view.filePathTextField(), &enter);
            EXPECT_EQ(view.filePathTextField()->text().toStdString(), path);
            EXPECT_EQ(opened, std::vector<std::string>{side + path});
        }
    }
}

TEST_F(FileTransferInputPathViewTest, AtALocalPlaceTheMenuChecksItAndHasNoLocationHeader) {
    auto& view = make(FileTransferListType::local);
    viewModel->setCurrentLocalPath((Paths::home() / "Desktop").string());
    pick(view);
    // The places are looked up off the main thread; the open menu shows them once they answer.
    settle();
    ASSERT_NE(view.shortcutMenu(), nullptr);
    EXPECT_TRUE(view.shortcutMenu()->isVisible());
    EXPECT_EQ(view.focusWidget(), view.filePathTextField());
    const auto found = rows(view);
    EXPECT_THAT(titles(found), testing::ElementsAre("Computer", "tester", "Desktop", "Downloads"));
    for (const auto& row : found)
        EXPECT_EQ(row.checked, row.title == "Desktop") << row.title;
    EXPECT_EQ(view.shortcutMenu()->minimumWidth(), 300);

    item(view, "Downloads")->trigger();
    EXPECT_EQ(view.filePathTextField()->text(), "Downloads");
    EXPECT_EQ(opened, std::vector<std::string>{"local " + (Paths::home() / "Downloads").string()});
}

TEST_F(FileTransferInputPathViewTest, ElsewhereTheMenuEndsWithTheLocationAndTheCutCurrentFolder) {
    auto& view = make(FileTransferListType::local);
    const std::string deep = "/srv/" + std::string(200, 'x') + "/project";
    viewModel->setCurrentLocalPath(deep);
    // Twice: the folder of the first opening is not listed twice.
    pick(view);
    pick(view);
    settle();
    const auto found = rows(view);
    ASSERT_EQ(found.size(), 7u);
    EXPECT_THAT(titles(found), testing::ElementsAre("Computer", "tester", "Desktop", "Downloads", "-", "[location]",
                                                    testing::EndsWith("\u2026")));
    const auto& last = found.back();
    EXPECT_TRUE(last.checked);
    EXPECT_EQ(last.toolTip, deep);
    EXPECT_EQ(viewModel->localNaviDataSource.back().path, deep);
    auto* cut = item(view, last.title);
    EXPECT_LE(QFontMetricsF(view.shortcutMenu()->font()).horizontalAdvance(cut->data().toString()), 300 - 60);

    // A cut title names no place: it only goes into the field.
    cut->trigger();
    EXPECT_EQ(view.filePathTextField()->text().toStdString(), last.title);
    EXPECT_TRUE(opened.empty());
}

TEST_F(FileTransferInputPathViewTest, NoMenuWithoutALocalPathOrAModel) {
    auto& view = make(FileTransferListType::local);
    pick(view);
    EXPECT_EQ(view.shortcutMenu(), nullptr);
    viewModel->setCurrentLocalPath("/tmp");
    view.viewModel.reset();
    pick(view);
    EXPECT_EQ(view.shortcutMenu(), nullptr);
    EXPECT_EQ(view.focusWidget(), view.filePathTextField());
}

TEST_F(FileTransferInputPathViewTest, TheRemoteMenuWaitsForTheDriveListAndOpensAChosenDrive) {
    auto& view = make(FileTransferListType::remote);
    viewModel->setCurrentRemotePath("D:\\work");
    pick(view);
    EXPECT_EQ(view.shortcutMenu(), nullptr);
    answerListing({fileEntry(vexo_pb::FT_DirDrive, "C:", 0, "C:\\", "disk"),
                   fileEntry(vexo_pb::FT_DirDrive, "D:", 0, "D:\\", "disk")});
    ASSERT_NE(view.shortcutMenu(), nullptr);
    const auto found = rows(view);
    EXPECT_THAT(titles(found), testing::ElementsAre("Computer", "C:", "D:", "-", "[location]", "D:\\work"));
    EXPECT_TRUE(found.back().checked);
    EXPECT_EQ(found.back().toolTip, "D:\\work");

    item(view, "C:")->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{"remote C:\\"});
}

TEST_F(FileTransferInputPathViewTest, AFailedDriveListOpensNoMenu) {
    auto& view = make(FileTransferListType::remote);
    pick(view);
    answer(Which::kReadDir, [](VexoPb_FileTransferFtpResponse& r) {
        r.mutable_file_directory()->set_file_error(vexo_pb::FT_PERMISSION_DENIED);
    });
    EXPECT_EQ(view.shortcutMenu(), nullptr);
    EXPECT_TRUE(window->toasts().empty());
}

TEST_F(FileTransferInputPathViewTest, TheIconFollowsTheSideAndTheIconType) {
    auto& localView = make(FileTransferListType::local);
    auto& remoteView = make(FileTransferListType::remote);
    remoteView.updateInput("C:\\", std::nullopt);
    const QPixmap remoteFolder = remoteView.fileIconView()->image();
    EXPECT_FALSE(remoteFolder.isNull());
    remoteView.updateInput("C:", std::string("disk"));
    EXPECT_EQ(remoteView.filePathTextField()->text(), "C:");
    EXPECT_NE(remoteView.fileIconView()->image().cacheKey(), remoteFolder.cacheKey());
    remoteView.updateInput("C:\\x", std::nullopt);
    EXPECT_EQ(remoteView.fileIconView()->image().cacheKey(), remoteFolder.cacheKey());
    localView.updateInput("/tmp", std::nullopt);
    EXPECT_EQ(localView.filePathTextField()->text(), "/tmp");
    EXPECT_LE(localView.fileIconView()->image().width(), 18 * localView.devicePixelRatio());
}

TEST_F(FileTransferInputPathViewTest, TheArrowShowsOverTheIconAndThePicker) {
    auto& view = make(FileTransferListType::local);
    view.layoutSubviews();
    auto* field = view.filePathTextField();
    EXPECT_EQ(field->geometry(), view.rect());
    EXPECT_EQ(view.fileIconView()->geometry(), QRect(7, 3, 18, 18));
    EXPECT_EQ(view.shortcutPathPicker()->geometry(), QRect(300 - 3 - 16, 4, 16, 16));
    const std::pair<QPoint, Qt::CursorShape> cases[] = {
        {{2, 12}, Qt::ArrowCursor},   {{24, 12}, Qt::ArrowCursor},  {{26, 12}, Qt::IBeamCursor},
        {{150, 12}, Qt::IBeamCursor}, {{282, 12}, Qt::ArrowCursor},
    };
    for (const auto& [at, shape] : cases)
        EXPECT_EQ(field->cursorShapeAt(at), shape) << at.x();
    EXPECT_EQ(field->textMargins(), QMargins(28, 0, 24, 0));
}
