/*
 * Presses the buttons of the file-transfer sheets in code and checks which answers reach the
 * caller. An alert function hangs a message box on the given window and reports the choice later
 * through a callback, so the tests count or record those calls. Without a window no sheet appears,
 * and each kind of question has its own outcome for that case. Buttons are picked by the order in
 * which they were given, and expected texts come from the localized table, so the tests do not
 * depend on one language or button layout.
 */
#include "Common/UI/SheetAttachment.h"
#include "Module/FileTransfer/View/FileTransferAlerts.h"
#include "Resources/LocalizedTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace Alerts = FileTransferAlerts;

std::string formatted(const char* key, const std::string& argument) {
    return LocalizedTable::formatted(key, argument);
}

// Only the name is filled in, which is all the delete message needs from a row.
FileTransferModel file(std::string name) {
    FileTransferModel row;
    row.name = std::move(name);
    return row;
}

// Buttons by the order they were given, whatever order the box lays them out in.
QAbstractButton* button(QMessageBox* alert, int index) {
    // findChildren lists the buttons in the order they were created, so sorting by that position
    // undoes the platform's layout. The index must be below the number of buttons.
    auto buttons = alert->buttons();
    std::sort(buttons.begin(), buttons.end(), [alert](QAbstractButton* a, QAbstractButton* b) {
        return alert->findChildren<QAbstractButton*>().indexOf(a) < alert->findChildren<QAbstractButton*>().indexOf(b);
    });
    return buttons.at(index);
}

TEST(FileTransferAlerts, DeleteMessageNamesOneRowAndCountsTheRest) {
    const std::vector<FileTransferModel> rows = {file("a.txt"), file("report.pdf"), file("photos")};
    struct Case {
        std::vector<std::size_t> indexes;
        std::string message;
    };
    // A single index names its row. Index 3 lies just past the three rows, so the message falls
    // back to the count, "1", without reading a row. An empty selection is counted as "0".
    const std::vector<Case> cases = {
        {{1}, formatted("FileTrans.deleteToast", "report.pdf")},
        {{0, 1, 2}, formatted("FileTrans.DeleteSelect.Alert.title", "3")},
        {{3}, formatted("FileTrans.DeleteSelect.Alert.title", "1")},
        {{}, formatted("FileTrans.DeleteSelect.Alert.title", "0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Alerts::deleteMessage(rows, c.indexes), c.message) << c.indexes.size();
}

TEST(FileTransferAlerts, OnlyTheFirstButtonOfASheetActs) {
    QWidget window;
    window.show();
    const std::vector<FileTransferModel> rows = {file("a.txt")};
    using Show = std::function<QMessageBox*(std::function<void()>)>;
    const std::vector<std::pair<const char*, Show>> sheets = {
        {"delete", [&](auto done) { return Alerts::showDeleteAlert(&window, rows, {0}, done); }},
        {"stop", [&](auto done) { return Alerts::showStopTransferAlert(&window, done); }},
        {"clear all", [&](auto done) { return Alerts::showClearAllAlert(&window, done); }},
    };
    for (const auto& [name, show] : sheets) {
        SCOPED_TRACE(name);
        int runs = 0;
        // The box may be deleted once it is dismissed. A QPointer turns null in that case, where a
        // plain pointer would be left dangling.
        QPointer<QMessageBox> alert = show([&] { ++runs; });
        ASSERT_TRUE(alert);
        EXPECT_EQ(SheetAttachment::shownSheet(&window), alert.data()) << "a sheet of the window";
        EXPECT_EQ(alert->parentWidget(), &window);
        ASSERT_EQ(alert->buttons().size(), 2);
        button(alert, 1)->click();
        EXPECT_EQ(runs, 0) << "the second button only dismisses";

        // The second button closed the first sheet, so a new one is needed to try the first
        // button. The count going from 0 to 1 belongs to this sheet alone.
        alert = show([&] { ++runs; });
        button(alert, 0)->click();
        EXPECT_EQ(runs, 1);
    }
    // The callback fails the test if it runs, so this checks both that no box is returned and that
    // a missing window is not taken as a yes.
    EXPECT_EQ(Alerts::showStopTransferAlert(nullptr, [] { FAIL() << "no window, no sheet"; }), nullptr);
}

TEST(FileTransferAlerts, DeleteSheetShowsTheMessageWithTheWarningIcon) {
    QWidget window;
    // The callback may be empty here because no button is pressed.
    QMessageBox* alert = Alerts::showDeleteAlert(&window, {file("<b>x</b>")}, {0}, {});
    EXPECT_EQ(alert->text().toStdString(), formatted("FileTrans.deleteToast", "<b>x</b>"));
    // By default QMessageBox guesses the format from the text, and a name such as "<b>x</b>" would
    // then be shown in bold without its tags.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText) << "a peer's file name is never markup";
    EXPECT_FALSE(alert->iconPixmap().isNull());
    EXPECT_EQ(button(alert, 0)->text().toStdString(), LocalizedTable::text("Alert.yes"));
}

TEST(FileTransferAlerts, QuitSheetOnlyWhileTasksWaitOrRun) {
    QWidget window;
    auto task = [](FileTransferStatusModel status) {
        FileTransferStatusListModel row;
        row.status = status;
        return row;
    };
    using S = FileTransferStatusModel;
    // None of these four states holds the window: paused, failed, sent and cancelled tasks can be
    // left behind without a question.
    const std::vector<FileTransferStatusListModel> settled = {task(S::paused(false, 0.5f)), task(S::failed("x")),
                                                              task(S::sendSuccess()), task(S::cancel())};
    int closes = 0;
    QMessageBox* shown = nullptr;
    // True means the window may close now, and the callback is not run. It is kept for a later yes
    // on the sheet, which is why closes ends at 1 after three calls.
    EXPECT_TRUE(Alerts::shouldCloseWindow(
        &window, settled, [&] { ++closes; }, &shown));
    EXPECT_EQ(shown, nullptr);

    auto busy = settled;
    busy.push_back(task(S::inProgress(0.1f)));
    EXPECT_TRUE(Alerts::shouldCloseWindow(nullptr, busy, [&] { ++closes; })) << "no window to ask on";
    // False holds the window open while the sheet is up; pressing its first button then runs the
    // callback that closes it.
    EXPECT_FALSE(Alerts::shouldCloseWindow(
        &window, busy, [&] { ++closes; }, &shown));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(button(shown, 0)->text().toStdString(), LocalizedTable::text("FileTrans.Quit.confirm"));
    button(shown, 0)->click();
    EXPECT_EQ(closes, 1);
}

TEST(FileTransferAlerts, ConflictQuestionOffersApplyToAllOnlyWhenAsked) {
    QWidget window;
    window.show();
    std::vector<std::pair<int, bool>> answers;
    // Keeps the answers in order as pairs of button position and "apply to all", so the single
    // comparison at the end also shows that no extra answer came in.
    auto record = [&](int index, bool all) { answers.emplace_back(index, all); };

    QMessageBox* single =
        Alerts::showFileConflictAlert(&window, "t", "m", false, {"Replace", "Keep Both", "Skip"}, record);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->checkBox(), nullptr);
    EXPECT_EQ(SheetAttachment::shownSheet(&window), single) << "not hung on the transfer window";
    // This sheet has no check box, so the answer must carry false: the pair {2, false}.
    button(single, 2)->click();

    QMessageBox* many = Alerts::showFileConflictAlert(&window, "t", "m", true, {"Replace", "Skip"}, record);
    ASSERT_NE(many->checkBox(), nullptr);
    // Starts unchecked, so one answer covers all conflicts only when the user asks for that.
    EXPECT_FALSE(many->checkBox()->isChecked());
    EXPECT_EQ(many->checkBox()->text().toStdString(), LocalizedTable::text("FileTrans.selAllOption"));
    many->checkBox()->setChecked(true);
    button(many, 0)->click();

    // With no buttons there is nothing to choose, so no sheet appears and no answer is recorded,
    // unlike the case without a window below.
    EXPECT_EQ(Alerts::showFileConflictAlert(&window, "t", "m", true, {}, record), nullptr);
    // With no window to ask on, the answer is a position past the buttons: the file is skipped.
    EXPECT_EQ(Alerts::showFileConflictAlert(nullptr, "t", "m", true, {"Replace", "Keep Both", "Skip"}, record),
              nullptr);
    // The last pair comes from the call without a window: its three buttons have positions 0 to 2,
    // so 3 matches none of them.
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, false}, {0, true}, {3, false}}));
}

} // namespace
