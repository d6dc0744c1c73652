// Names the device or the store cannot take as they are, sent from the window the program opens: a folder with a
// name the device refuses sends its other files and names that one; the list keeps a name of any bytes.

#include "tests/integration/FileTransferWindowUi/FileTransferProgramUnderXvfb.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

namespace fs = std::filesystem;

namespace {

class FileTransferNamesUnderXvfb : public FileTransferProgramUnderXvfb {
protected:
    // Chooses the pane's row and clicks the pane's Send.
    void send(FileTransferWindowController* controller, bool fromLocal, const std::string& name) {
        auto& model = modelOf(controller);
        auto& view = viewOf(controller);
        auto& rows = fromLocal ? model.localFileDataSource : model.remoteFileDataSource;
        ASSERT_TRUE(waitFor([&] { return rowNamed(rows, name).has_value(); })) << name;
        clickRow(fromLocal ? view.localTableView : view.remoteTableView, *rowNamed(rows, name));
        auto* button = fromLocal ? view.sentLocalFilesButton : view.sentRemoteFilesButton;
        ASSERT_TRUE(waitFor([&] { return button->isEnable(); })) << name;
        click(button);
    }
    static const FileTransferStatusListModel* statusRow(FileTransferViewModel& model, const std::string& name) {
        for (const auto& row : model.statusFileDataSource)
            if (row.name == name)
                return &row;
        return nullptr;
    }
    static bool rowIs(FileTransferViewModel& model, const std::string& name, FileTransferStatusModel::Case state) {
        const auto* row = statusRow(model, name);
        return row && row->status.state == state;
    }
    static QPointer<QMessageBox> shownQuestion() {
        QPointer<QMessageBox> found;
        (void)waitFor([&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(shown); box && box->isVisible())
                    found = box;
            return found != nullptr;
        });
        return found;
    }
};

TEST_F(FileTransferNamesUnderXvfb, AFolderWithALineBreakNameSendsItsOtherFilesAndNamesTheRefusedOne) {
    ScratchFolder::write(local / "Docs" / "ok.txt", "fine");
    ScratchFolder::write(local / "Docs" / "sub" / "deep.txt", "deeper");
    ScratchFolder::write(local / "Docs" / "line1\nline2.txt", "refused");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    send(controller, true, "Docs");
    ASSERT_TRUE(waitWithTimers([&] { return rowIs(model, "Docs", FileTransferStatusModel::Case::failed); }, 30));

    const fs::path arrived = device->fileSystem().defaultFolder() / "Docs";
    EXPECT_EQ(ScratchFolder::read(arrived / "ok.txt"), "fine");
    EXPECT_EQ(ScratchFolder::read(arrived / "sub" / "deep.txt"), "deeper");
    EXPECT_FALSE(fs::exists(arrived / "line1\nline2.txt"));
    const std::string reason = statusRow(model, "Docs")->status.reason.value_or("");
    EXPECT_NE(reason.find("\u201cline1\\nline2.txt\u201d (\\n)"), std::string::npos) << reason;
    EXPECT_NE(reason, LocalizedTable::text("FileTrans.transFail.nameNotAllowed"));
}

// A row whose name is no valid text, then a later upload, a download and a download skipped at its conflict: the
// next window of the device reads back every row as it was, the skipped one gone.
TEST_F(FileTransferNamesUnderXvfb, AListWithALatin1NameIsReadBackWholeByTheNextWindow) {
    const std::string latin1 = "caf\xe9.txt";
    ScratchFolder::write(local / latin1, "latin-1");
    ScratchFolder::write(local / "later.txt", "later");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "report.txt", "numbers");
    auto* controller = openAtDefaultFolder();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);

    send(controller, true, latin1);
    ASSERT_TRUE(waitWithTimers([&] { return rowIs(model, latin1, FileTransferStatusModel::Case::failed); }, 30));
    send(controller, true, "later.txt");
    ASSERT_TRUE(
        waitWithTimers([&] { return rowIs(model, "later.txt", FileTransferStatusModel::Case::sendSuccess); }, 30));
    send(controller, false, "report.txt");
    ASSERT_TRUE(
        waitWithTimers([&] { return rowIs(model, "report.txt", FileTransferStatusModel::Case::acceptSuccess); }, 30));
    ASSERT_EQ(ScratchFolder::read(local / "report.txt"), "numbers");

    // The same download again meets the received file: Skip takes its row away.
    ASSERT_TRUE(waitFor([&] { return !model.isLocalLoading(); }));
    send(controller, false, "report.txt");
    QPointer<QMessageBox> question = shownQuestion();
    ASSERT_NE(question, nullptr);
    QAbstractButton* skip = nullptr;
    for (auto* button : question->buttons())
        if (button->text().toStdString() == LocalizedTable::text("FileTrans.Conflict.skip"))
            skip = button;
    ASSERT_NE(skip, nullptr);
    skip->click();
    ASSERT_TRUE(waitWithTimers([&] { return model.statusFileDataSource.size() == 3; }, 10));

    controller->window()->close();
    ASSERT_TRUE(waitFor([&] { return delegate->fileWindowController.empty(); }, 20));

    auto* again = openWindow();
    ASSERT_NE(again, nullptr);
    auto& next = modelOf(again);
    ASSERT_TRUE(waitWithTimers([&] { return next.statusFileDataSource.size() == 3; }, 30))
        << next.statusFileDataSource.size() << " rows read back";
    std::vector<std::string> names;
    for (const auto& row : next.statusFileDataSource)
        names.push_back(row.name.value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"report.txt", "later.txt", latin1}));
    EXPECT_TRUE(rowIs(next, "report.txt", FileTransferStatusModel::Case::acceptSuccess));
    EXPECT_TRUE(rowIs(next, "later.txt", FileTransferStatusModel::Case::sendSuccess));
    EXPECT_EQ(statusRow(next, latin1)->sendPath, (local / latin1).string());
}

} // namespace
