#include "Module/FileTransfer/View/NSTableViewCell/FileTransferTableNameCell.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// A name cell in an active window, as the table shows it, with every commit written down.
class FileTransferNameCellTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 22);
        cell = new FileTransferTableNameCell(&window);
        cell->resize(300, 22);
        cell->insertNewlineCallBack = [this](const std::string& name) { commits.push_back(name); };
        cell->checkBoxBlock = [this](bool selected) { checks.push_back(selected); };
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    void show(const QString& name, std::optional<FileTransferModel::TextRange> range) {
        cell->selectedRange = range;
        cell->configure(std::nullopt, name, false);
    }
    FileTransferCellLabel* label() { return cell->titleLabel(); }

    QWidget window;
    FileTransferTableNameCell* cell = nullptr;
    std::vector<std::string> commits;
    std::vector<bool> checks;
};

TEST_F(FileTransferNameCellTest, EditingPreselectsTheRenameRange) {
    const struct {
        QString name;
        std::optional<FileTransferModel::TextRange> range;
        QString selected;
    } cases[] = {
        {"report.txt", FileTransferModel::TextRange{0, 6}, "report"},
        {"Makefile", std::nullopt, "Makefile"},
    };
    for (const auto& c : cases) {
        show(c.name, c.range);
        cell->beginEditing();
        EXPECT_TRUE(label()->isEditable());
        EXPECT_EQ(label()->selectedText(), c.selected);
        EXPECT_EQ(cell->lastString, c.name);
        cell->cancelEditing();
    }
}

TEST_F(FileTransferNameCellTest, ReturnCommitsOnlyAChangedName) {
    show("report.txt", FileTransferModel::TextRange{0, 6});
    cell->beginEditing();
    QTest::keyClick(label(), Qt::Key_Return);
    EXPECT_TRUE(commits.empty());

    cell->beginEditing();
    QTest::keyClicks(label(), "summary");
    QTest::keyClick(label(), Qt::Key_Return);
    // The focus leaving afterwards ends nothing more.
    label()->clearFocus();
    EXPECT_THAT(commits, ElementsAre("summary.txt"));
    EXPECT_FALSE(cell->lastString);
}

TEST_F(FileTransferNameCellTest, CanonicallyEqualNameIsNoChange) {
    show(QString::fromUtf8("caf\xC3\xA9"), std::nullopt);
    cell->beginEditing();
    label()->setText(QString::fromUtf8("cafe\xCC\x81"));
    QTest::keyClick(label(), Qt::Key_Return);
    EXPECT_TRUE(commits.empty());
}

TEST_F(FileTransferNameCellTest, EscapeRestoresTheNameWithoutCommit) {
    show("report.txt", FileTransferModel::TextRange{0, 6});
    cell->beginEditing();
    QTest::keyClicks(label(), "other");
    QTest::keyClick(label(), Qt::Key_Escape);
    EXPECT_EQ(label()->text(), "report.txt");
    EXPECT_FALSE(label()->isEditable());
    EXPECT_TRUE(commits.empty());
}

TEST_F(FileTransferNameCellTest, LosingFocusCommitsAChangedName) {
    show("a.txt", FileTransferModel::TextRange{0, 1});
    cell->beginEditing();
    QTest::keyClicks(label(), "b");
    label()->clearFocus();
    EXPECT_THAT(commits, ElementsAre("b.txt"));
}

TEST_F(FileTransferNameCellTest, CheckboxReportsEachNewState) {
    show("a.txt", std::nullopt);
    QTest::mouseClick(cell->checkBoxView(), Qt::LeftButton);
    QTest::mouseClick(cell->checkBoxView(), Qt::LeftButton);
    EXPECT_THAT(checks, ElementsAre(true, false));
}

TEST_F(FileTransferNameCellTest, ConfiguringForgetsARenameUnderWay) {
    show("a.txt", std::nullopt);
    cell->beginEditing();
    QTest::keyClicks(label(), "zzz");
    show("b.txt", std::nullopt);
    EXPECT_FALSE(label()->isEditable());
    EXPECT_FALSE(cell->lastString);
    EXPECT_EQ(label()->text(), "b.txt");
    label()->clearFocus();
    EXPECT_TRUE(commits.empty());
}

} // namespace
