// The file-transfer window as the program opens it (FileTransferProgramWiring, from the home device page's input),
// on a private X server against DevService and a simulated device with its file system: renaming on the device,
// the selection after a rename, and the focus when the window shows. Typed and clicked with XTest.

#include "tests/integration/FileTransferWindowUi/FileTransferProgramUnderXvfb.h"

namespace fs = std::filesystem;

namespace {

TEST_F(FileTransferProgramUnderXvfb, ANewFolderAndAFileAreRenamedOnTheDevice) {
    ScratchFolder::write(device->fileSystem().defaultFolder() / "report.txt", "numbers");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "report.txt").has_value(); }));

    ASSERT_NE(newRemoteFolder(controller), nullptr);
    type("Docs");
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "Docs").has_value(); }));
    EXPECT_TRUE(fs::is_directory(device->fileSystem().defaultFolder() / "Docs"));
    EXPECT_FALSE(rowNamed(model.remoteFileDataSource, "New folder").has_value());
    EXPECT_EQ(nameCell(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "Docs"))->titleLabel()->text(),
              "Docs");

    // The menu's rename selects the name without its extension, so typing keeps ".txt".
    renameFromMenu(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "report.txt"));
    ASSERT_TRUE(waitFor([&] { return editingCell(view.remoteTableView) != nullptr; }));
    type("summary");
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "summary.txt").has_value(); }));
    EXPECT_EQ(ScratchFolder::read(device->fileSystem().defaultFolder() / "summary.txt"), "numbers");
    EXPECT_FALSE(fs::exists(device->fileSystem().defaultFolder() / "report.txt"));
    EXPECT_TRUE(shownToasts(controller).empty());
}

TEST_F(FileTransferProgramUnderXvfb, ARefusedRenameShowsTheFailureReloadsAndTheWindowCarriesOn) {
    ScratchFolder::write(device->fileSystem().defaultFolder() / "report.txt", "numbers");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "report.txt").has_value(); }));
    device->fileSystem().setFailure(SimFileSystem::Request::kRename, vexo_pb::FT_PERMISSION_DENIED);

    ASSERT_NE(newRemoteFolder(controller), nullptr);
    type("Docs");
    key(XK_Return);
    const std::string refused = LocalizedTable::text("FileTrans.renameFail");
    ASSERT_TRUE(waitFor([&] {
        const auto toasts = shownToasts(controller);
        return std::find(toasts.begin(), toasts.end(), refused) != toasts.end();
    }));
    // The table shows the device's name again, and nothing is left being edited.
    ASSERT_TRUE(waitFor([&] {
        const auto row = rowNamed(model.remoteFileDataSource, "New folder");
        return row && nameCell(view.remoteTableView, *row)->titleLabel()->text() == "New folder";
    }));
    EXPECT_EQ(editingCell(view.remoteTableView), nullptr);
    EXPECT_TRUE(fs::is_directory(device->fileSystem().defaultFolder() / "New folder"));

    // The window carries on: the same rename goes through once the device accepts it.
    device->fileSystem().setFailure(SimFileSystem::Request::kRename, std::nullopt);
    renameFromMenu(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "New folder"));
    ASSERT_TRUE(waitFor([&] { return editingCell(view.remoteTableView) != nullptr; }));
    type("Docs");
    key(XK_Return);
    EXPECT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "Docs").has_value(); }));
    EXPECT_TRUE(fs::is_directory(device->fileSystem().defaultFolder() / "Docs"));
}

TEST_F(FileTransferProgramUnderXvfb, AfterARenameAClickOnAnotherRowTicksThatRowAloneAndSendFollows) {
    ScratchFolder::write(device->fileSystem().defaultFolder() / "a.txt", "a");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "b.txt", "b");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "b.txt").has_value(); }));

    ASSERT_NE(newRemoteFolder(controller), nullptr);
    type("Docs");
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "Docs").has_value(); }));
    XvfbApplication::settle(300);

    const auto target = *rowNamed(model.remoteFileDataSource, "b.txt");
    clickRow(view.remoteTableView, target);
    ASSERT_TRUE(waitFor([&] { return view.remoteTableView->selectedRowIndexes().size() == 1; }));
    EXPECT_EQ(view.remoteTableView->selectedRowIndexes(), std::vector<std::size_t>{target});
    std::vector<std::string> flagged;
    for (const auto& row : model.remoteFileDataSource)
        if (row.isSelected)
            flagged.push_back(row.name);
    EXPECT_EQ(flagged, std::vector<std::string>{"b.txt"});
    std::vector<std::string> ticked;
    for (std::size_t row = 0; row < model.remoteFileDataSource.size(); ++row)
        if (auto* cell = nameCell(view.remoteTableView, row); cell && cell->isSelected)
            ticked.push_back(cell->titleLabel()->text().toStdString());
    EXPECT_EQ(ticked, std::vector<std::string>{"b.txt"});
    EXPECT_TRUE(view.sentRemoteFilesButton->isEnable());
    EXPECT_TRUE(view.selectRemoteFilesLabel->isVisible());
    EXPECT_EQ(view.selectRemoteFilesLabel->stringValue(), FileTransferView::selectedCountText(1));
}

// The column may cut a failure's reason at any window size; the pointer resting on it shows the reason whole.
TEST_F(FileTransferProgramUnderXvfb, ThePointerRestingOnAFailuresReasonShowsItWhole) {
    const std::string name = "2024\\Q1 summary.txt";
    ScratchFolder::write(local / name, "refused by name");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, name).has_value(); }));
    clickRow(view.localTableView, *rowNamed(model.localFileDataSource, name));
    ASSERT_TRUE(waitFor([&] { return view.sentLocalFilesButton->isEnable(); }));
    click(view.sentLocalFilesButton);
    ASSERT_TRUE(waitFor([&] {
        return !model.statusFileDataSource.empty() &&
               model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::failed;
    }));
    const QString reason = QString::fromStdString(model.statusFileDataSource[0].status.reason.value_or(""));
    ASSERT_FALSE(reason.isEmpty());

    FileTransferStatusCell* cell = nullptr;
    ASSERT_TRUE(waitFor([&] {
        cell = dynamic_cast<FileTransferStatusCell*>(
            view.transferStatusTable->tableView()->viewAtColumn(FileTransferStatusTableModel::fileStatus, 0, false));
        return cell && cell->isVisible() && cell->titleLabel()->stringValue() == reason;
    }));
    QWidget* text = cell->titleLabel();
    moveTo(text, QPoint(12, text->height() / 2));
    moveTo(text, QPoint(16, text->height() / 2));
    const auto shown = [] {
        QTextDocument document;
        document.setHtml(QToolTip::text());
        return Qt::mightBeRichText(QToolTip::text()) ? document.toPlainText() : QToolTip::text();
    };
    EXPECT_TRUE(waitFor([&] { return QToolTip::isVisible() && shown() == reason; }, 10))
        << "shown: " << shown().toStdString() << ", reason: " << reason.toStdString();
}

// The list hands the cells of a row on to the rows that take its place: a task still waiting shows an empty bar,
// never the progress of the task that showed in that cell before.
TEST_F(FileTransferProgramUnderXvfb, ATaskStillWaitingShowsAnEmptyBarInACellHandedOnFromARunningOne) {
    ScratchFolder::write(device->fileSystem().defaultFolder() / "first.bin",
                         std::string(SimFileSystem::kBlockSize * 3, 'f'));
    ScratchFolder::write(device->fileSystem().defaultFolder() / "second.bin", "s");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    const auto statusCell = [&](int row) {
        return dynamic_cast<FileTransferStatusCell*>(
            view.transferStatusTable->tableView()->viewAtColumn(FileTransferStatusTableModel::fileStatus, row, false));
    };
    const auto download = [&](const std::string& name) {
        ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, name).has_value(); }));
        clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, name));
        ASSERT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }));
        click(view.sentRemoteFilesButton);
    };

    device->fileSystem().setPausePoint(SimFileSystem::kBlockSize * 2);
    download("first.bin");
    ASSERT_TRUE(waitWithTimers([&] {
        auto* cell = statusCell(0);
        return cell && cell->progressIndicator()->isVisible() && cell->progressIndicator()->progress() > 0.5;
    }));

    device->fileSystem().setWithholds(SimFileSystem::Request::kSendRequest, true);
    download("second.bin");
    const QString waiting = QString::fromStdString(LocalizedTable::text("FileTrans.wait"));
    ASSERT_TRUE(waitWithTimers([&] {
        auto* cell = statusCell(0);
        return model.statusFileDataSource.size() == 2 && model.statusFileDataSource[0].name == "second.bin" && cell &&
               cell->titleLabel()->stringValue() == waiting;
    }));
    EXPECT_TRUE(statusCell(0)->progressIndicator()->isVisible());
    EXPECT_EQ(statusCell(0)->progressIndicator()->progress(), 0);
    EXPECT_GT(statusCell(1)->progressIndicator()->progress(), 0.5);

    device->fileSystem().setWithholds(SimFileSystem::Request::kSendRequest, false);
    device->fileSystem().setPausePoint(std::nullopt);
}

TEST_F(FileTransferProgramUnderXvfb, NothingHasTheKeyboardFocusWhenTheWindowShows) {
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    XvfbApplication::settle(300);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused), nullptr) << (focused ? focused->metaObject()->className() : "");
    EXPECT_FALSE(viewOf(controller).localTableNavigationView->fileInputPathView()->filePathTextField()->hasFocus());
}

TEST_F(FileTransferProgramUnderXvfb, AfterARenameOrANewFolderNoRowIsChosenAndSendIsOff) {
    ScratchFolder::write(device->fileSystem().defaultFolder() / "a.txt", "a");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "b.txt", "b");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    auto* table = view.remoteTableView;
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "b.txt").has_value(); }));
    const std::string refused = LocalizedTable::text("FileTrans.renameFail");
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"a rename",
         [&] {
             renameFromMenu(table, *rowNamed(model.remoteFileDataSource, "a.txt"));
             ASSERT_TRUE(waitFor([&] { return editingCell(table) != nullptr; }));
             type("c");
             key(XK_Return);
         },
         [&] { return rowNamed(model.remoteFileDataSource, "c.txt").has_value(); }},
        {"a new folder",
         [&] {
             ASSERT_NE(newRemoteFolder(controller), nullptr);
             type("Docs");
             key(XK_Return);
         },
         [&] { return rowNamed(model.remoteFileDataSource, "Docs").has_value(); }},
        {"a refused rename",
         [&] {
             device->fileSystem().setFailure(SimFileSystem::Request::kRename, vexo_pb::FT_PERMISSION_DENIED);
             renameFromMenu(table, *rowNamed(model.remoteFileDataSource, "c.txt"));
             ASSERT_TRUE(waitFor([&] { return editingCell(table) != nullptr; }));
             type("d");
             key(XK_Return);
         },
         [&] {
             const auto toasts = shownToasts(controller);
             return std::find(toasts.begin(), toasts.end(), refused) != toasts.end();
         }},
    };
    for (const auto& c : cases) {
        // A row the user chose before.
        const auto chosen = *rowNamed(model.remoteFileDataSource, "b.txt");
        clickRow(table, chosen);
        ASSERT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); })) << c.name;
        c.act();
        ASSERT_TRUE(waitFor(c.done)) << c.name;
        XvfbApplication::settle(500);
        expectNothingChosen(view, model.remoteFileDataSource, table, c.name);
    }
    device->fileSystem().setFailure(SimFileSystem::Request::kRename, std::nullopt);
}

TEST_F(FileTransferProgramUnderXvfb, AfterARenameOrANewFolderNothingIsFocusedAndReturnSendsNothing) {
    ScratchFolder::write(local / "mine.txt", "m");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "a.txt", "a");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "Box" / "in.txt", "i");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] {
        return rowNamed(model.remoteFileDataSource, "a.txt") && rowNamed(model.remoteFileDataSource, "Box") &&
               rowNamed(model.localFileDataSource, "mine.txt");
    }));
    const std::string refused = LocalizedTable::text("FileTrans.renameFail");
    const std::string notOpened = LocalizedTable::text("FileTrans.Open.fail");
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"a local new folder",
         [&] {
             click(view.localTableNavigationView->newFolderButton());
             ASSERT_TRUE(waitFor([&] { return editingCell(view.localTableView) != nullptr; }));
             type("Notes");
             key(XK_Return);
         },
         [&] { return fs::is_directory(local / "Notes"); }},
        {"a local rename",
         [&] {
             renameFromMenu(view.localTableView, *rowNamed(model.localFileDataSource, "mine.txt"));
             ASSERT_TRUE(waitFor([&] { return editingCell(view.localTableView) != nullptr; }));
             type("ours");
             key(XK_Return);
         },
         [&] { return fs::exists(local / "ours.txt"); }},
        {"a remote new folder",
         [&] {
             ASSERT_NE(newRemoteFolder(controller), nullptr);
             type("Docs");
             key(XK_Return);
         },
         [&] { return rowNamed(model.remoteFileDataSource, "Docs").has_value(); }},
        {"a remote folder renamed",
         [&] {
             // Chosen first, as a user picking it with the keyboard has it.
             clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "Box"));
             renameFromMenu(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "Box"));
             ASSERT_TRUE(waitFor([&] { return editingCell(view.remoteTableView) != nullptr; }));
             type("Crate");
             key(XK_Return);
         },
         [&] { return rowNamed(model.remoteFileDataSource, "Crate").has_value(); }},
        {"a refused remote rename",
         [&] {
             device->fileSystem().setFailure(SimFileSystem::Request::kRename, vexo_pb::FT_PERMISSION_DENIED);
             renameFromMenu(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "a.txt"));
             ASSERT_TRUE(waitFor([&] { return editingCell(view.remoteTableView) != nullptr; }));
             type("b");
             key(XK_Return);
         },
         [&] {
             const auto toasts = shownToasts(controller);
             return std::find(toasts.begin(), toasts.end(), refused) != toasts.end();
         }},
    };
    for (const auto& c : cases) {
        const std::string remoteFolder = model.currentRemotePath();
        c.act();
        ASSERT_TRUE(waitFor(c.done)) << c.name;
        XvfbApplication::settle(500);
        // The Return that ends the edit is the edit's alone: it opens no row, under its old name or its new one.
        EXPECT_EQ(model.currentRemotePath(), remoteFolder) << c.name;
        const auto toasts = shownToasts(controller);
        EXPECT_EQ(std::find(toasts.begin(), toasts.end(), notOpened), toasts.end()) << c.name;
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == nullptr || focused == &view)
            << c.name << ": " << (focused ? focused->metaObject()->className() : "");
        const auto path = view.localTableNavigationView->fileInputPathView()->filePathTextField()->text();
        key(XK_Return);
        XvfbApplication::settle(500);
        EXPECT_TRUE(model.statusFileDataSource.empty()) << c.name << ": a Return sent something";
        EXPECT_EQ(view.localTableNavigationView->fileInputPathView()->filePathTextField()->text(), path) << c.name;
    }
    device->fileSystem().setFailure(SimFileSystem::Request::kRename, std::nullopt);
}

TEST_F(FileTransferProgramUnderXvfb, ReturnOnAFolderRowOpensIt) {
    ScratchFolder::write(local / "Inner" / "deep.txt", "d");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "Remote" / "far.txt", "f");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "plain.txt", "p");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] {
        return rowNamed(model.remoteFileDataSource, "Remote") && rowNamed(model.localFileDataSource, "Inner");
    }));
    // A file opens nothing.
    clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "plain.txt"));
    key(XK_Return);
    XvfbApplication::settle(300);
    EXPECT_TRUE(rowNamed(model.remoteFileDataSource, "Remote").has_value());
    EXPECT_TRUE(model.statusFileDataSource.empty());

    clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "Remote"));
    key(XK_Return);
    EXPECT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "far.txt").has_value(); }));
    clickRow(view.localTableView, *rowNamed(model.localFileDataSource, "Inner"));
    key(XK_Return);
    EXPECT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "deep.txt").has_value(); }));
    EXPECT_TRUE(model.statusFileDataSource.empty());
}

TEST_F(FileTransferProgramUnderXvfb, TabLeavesTheFileTableForTheNextControls) {
    ScratchFolder::write(local / "one.txt", "1");
    ScratchFolder::write(local / "two.txt", "2");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "r.txt", "r");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "two.txt").has_value(); }));
    const auto chosen = *rowNamed(model.localFileDataSource, "two.txt");
    clickRow(view.localTableView, chosen);
    ASSERT_TRUE(waitFor([&] { return view.localTableView->tableView()->hasFocus(); }));

    std::vector<QWidget*> reached;
    for (int press = 0; press < 16; ++press) {
        QWidget* before = QApplication::focusWidget();
        key(XK_Tab);
        (void)waitFor([&] { return QApplication::focusWidget() != before; }, 2);
        reached.push_back(QApplication::focusWidget());
    }
    ASSERT_FALSE(reached.empty());
    EXPECT_NE(reached.front(), view.localTableView->tableView()) << "the first Tab leaves the table";
    const auto has = [&](QWidget* widget) {
        return std::find(reached.begin(), reached.end(), widget) != reached.end();
    };
    EXPECT_TRUE(has(view.remoteTableView->tableView()));
    EXPECT_TRUE(has(view.sentLocalFilesButton));
    EXPECT_TRUE(has(view.transferStatusTable->tableView()));
    // Passing through changes no selection: the chosen row stays the only one, and the remote pane gets none.
    EXPECT_EQ(view.localTableView->selectedRowIndexes(), std::vector<std::size_t>{chosen});
    EXPECT_TRUE(view.remoteTableView->selectedRowIndexes().empty());
}

// The local pane's folder lies on a mount whose server went away: nothing of the program waits for it. The window
// opens, shows the pane loading, answers a refresh, lists a typed path, closes at once and opens again at once; once
// the mount fails its calls, the pane lists the computer's root.
TEST_F(FileTransferProgramUnderXvfb, AFolderThatNeverAnswersHoldsNeitherTheProgramNorTheCloseNorTheNextOpen) {
    HungMount hung(scratch.path() / "hung");
    if (!hung.ok())
        GTEST_SKIP() << "no FUSE mount can be made here";
    // A program that waits on the mount would hold this test for as long as the mount stays: each step's guard lets
    // the mount go after a while, and the step fails.
    std::optional<HungMountGuard> guard;
    const auto stepHeld = [&] {
        const bool held = guard->returned();
        guard.reset();
        return held;
    };
    ScratchFolder::write(local / "typed.txt", "t");
    KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, hung.path().string()}});

    guard.emplace(hung);
    auto* controller = openWindow();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
    controller->window()->activateWindow();
    EXPECT_TRUE(waitFor([&] { return controller->window()->isActiveWindow(); }));
    ASSERT_FALSE(stepHeld()) << "the window's open waited for the mount";
    EXPECT_EQ(model.currentLocalPath(), hung.path().string());
    EXPECT_TRUE(model.isLocalLoading());
    EXPECT_TRUE(waitWithTimers([&] { return view.localLoadingView && view.localLoadingView->isVisible(); }, 10));
    EXPECT_FALSE(view.localTableNavigationView->newFolderButton()->isEnabled());

    guard.emplace(hung);
    click(view.localTableNavigationView->refreshButton());
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(stepHeld()) << "the refresh waited for the mount";
    EXPECT_TRUE(model.isLocalLoading());

    // A path typed meanwhile wins over the listings still waiting.
    auto* field = view.localTableNavigationView->fileInputPathView()->filePathTextField();
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    field->setText(QString::fromStdString(local.string()));
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "typed.txt").has_value(); }, 10));
    EXPECT_EQ(model.currentLocalPath(), local.string());
    EXPECT_FALSE(model.isLocalLoading());
    EXPECT_TRUE(waitFor([&] { return !view.localLoadingView || !view.localLoadingView->isVisible(); }, 5));

    // Back into the folder that never answers, then the close: at once, and it keeps that folder.
    guard.emplace(hung);
    model.loadLocalFileListInDirectory(hung.path().string(), false);
    EXPECT_TRUE(mainQueueRuns());
    controller->window()->close();
    EXPECT_TRUE(waitFor([&] { return delegate->fileWindowController.empty(); }, 10));
    ASSERT_FALSE(stepHeld()) << "the close waited for the mount";
    const auto stored = KeyValueStorageManager::shared().fileTransLocalPath.get();
    ASSERT_TRUE(stored.contains(kHomeDevice));
    EXPECT_EQ(stored.at(kHomeDevice), hung.path().string());

    // The next open, on the stored folder, shows at once too.
    guard.emplace(hung);
    auto* again = openWindow();
    ASSERT_NE(again, nullptr);
    auto& reopened = modelOf(again);
    EXPECT_TRUE(waitFor([&] { return !reopened.remoteFileDataSource.empty(); }));
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(stepHeld()) << "the next open waited for the mount";
    EXPECT_TRUE(reopened.isLocalLoading());

    // The mount fails its calls at last: the folder cannot be listed, so the computer's root is.
    hung.release();
    EXPECT_TRUE(waitFor([&] { return !reopened.isLocalLoading() && !reopened.localFileDataSource.empty(); }, 10));
    EXPECT_EQ(reopened.currentLocalPath(), std::optional<std::string>("/"));
}

// The display goes away during a download: no window closes, yet the task list is stored as it stands then, with
// what the download has received, so the next start resumes from there. Last of this program: the end's clean-ups
// leave the sessions' rooms of the whole process, as they do in the program.
TEST_F(FileTransferProgramUnderXvfb, TheDisplayGoingAwayDuringADownloadStoresTheListAsItStandsThen) {
    const std::string bytes(SimFileSystem::kBlockSize * 4, 'd');
    ScratchFolder::write(device->fileSystem().defaultFolder() / "long.bin", bytes);
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "long.bin").has_value(); }));
    ASSERT_TRUE(waitFor([&] { return !model.isLocalLoading(); }));
    device->fileSystem().setPausePoint(SimFileSystem::kBlockSize * 2);
    clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "long.bin"));
    ASSERT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }));
    click(view.sentRemoteFilesButton);
    ASSERT_TRUE(waitWithTimers([&] {
        return !model.statusFileDataSource.empty() &&
               model.statusFileDataSource[0].status.state == FileTransferStatusModel::Case::progress &&
               model.statusFileDataSource[0].lastTransferedByte >= SimFileSystem::kBlockSize * 2;
    }));
    const auto before =
        FileTransferStoreManager::shared().getModels<FileTransferStatusListModel>(std::nullopt, kHomeDevice);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_NE(before[0].status.state, FileTransferStatusModel::Case::progress)
        << "already stored as it runs: the test shows nothing";

    // What the program runs when its display goes away.
    delegate->applicationWillTerminate();
    const auto stored =
        FileTransferStoreManager::shared().getModels<FileTransferStatusListModel>(std::nullopt, kHomeDevice);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "long.bin");
    EXPECT_EQ(stored[0].status.state, FileTransferStatusModel::Case::progress);
    EXPECT_GT(stored[0].status.progress, 0.4f);
    device->fileSystem().setPausePoint(std::nullopt);
}

} // namespace
