#include "Module/FileTransfer/View/FileTransferStatusPresentation.h"
#include "Resources/LocalizedTable.h"
#include "tests/support/GermanNumberLocale.h"

#include <gtest/gtest.h>

namespace {

using Case = FileTransferStatusModel::Case;
using A = FileTransferAction;
using Look = FileTransferStatusLook;
using S = FileTransferStatusModel;

FileTransferStatusListModel row(S status, FileTransferListType type = FileTransferListType::local) {
    FileTransferStatusListModel r;
    r.status = std::move(status);
    r.transferType = type;
    return r;
}

std::string text(const char* key) {
    return LocalizedTable::text(key);
}

TEST(FileTransferStatusPresentation, BulkFlagsFollowTheStatesOfAllRows) {
    const auto download = FileTransferListType::remote;
    struct Case {
        const char* name;
        std::vector<FileTransferStatusListModel> rows;
        FileTransferBulkFlags flags;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {false, false, false, false}},
        {"waiting, paused, cancelled",
         {row(S::wait(false)), row(S::paused(false, 0.2f)), row(S::cancel())},
         {true, true, true, false}},
        {"one failed download", {row(S::failed(std::nullopt), download)}, {true, false, false, true}},
        {"one finished upload", {row(S::sendSuccess())}, {false, false, false, true}},
        {"one finished download", {row(S::acceptSuccess(), download)}, {false, false, false, true}},
        {"running", {row(S::inProgress(0.4f))}, {false, true, true, false}},
        {"only cancelled", {row(S::cancel()), row(S::cancel(), download)}, {false, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTransferStatusPresentation::bulkFlags(c.rows), c.flags) << c.name;
}

TEST(FileTransferStatusPresentation, RowButtonsByState) {
    const std::vector<std::pair<Case, std::vector<A>>> cases = {
        {Case::wait, {A::cancel}},
        {Case::paused, {A::start, A::cancel}},
        {Case::progress, {A::stop, A::cancel}},
        {Case::failed, {A::retry, A::delete_}},
        {Case::sendSuccess, {A::delete_}},
        {Case::acceptSuccess, {A::open, A::delete_}},
        {Case::cancel, {A::delete_}},
    };
    for (const auto& [state, buttons] : cases)
        EXPECT_EQ(FileTransferStatusPresentation::operateButtons(state), buttons) << int(state);
}

TEST(FileTransferStatusPresentation, StatusCellByStateAndDirection) {
    const auto up = FileTransferListType::local;
    const auto down = FileTransferListType::remote;
    struct Case {
        FileTransferStatusListModel row;
        bool barShown;
        std::optional<double> barValue;
        Look::BarColor color;
        std::string icon;
        std::optional<std::string> text;
        Look::TextStyle style;
    };
    using enum Look::BarColor;
    using enum Look::TextStyle;
    const std::string paused30 = text("FileTrans.Paused") + " - 30%";
    const std::vector<Case> cases = {
        {row(S::wait(true), up), true, {}, unchanged, "icon_file_arrowblue", text("FileTrans.getInformation"), plain},
        {row(S::wait(false), down), true, {}, unchanged, "icon_file_arrowgreen", text("FileTrans.wait"), plain},
        {row(S::paused(true, 0.3f), up), true, 0.3f, paused, "icon_file_outstop", paused30, dimmed},
        {row(S::paused(false, 0.3f), down), true, 0.3f, paused, "icon_file_instop", paused30, dimmed},
        // No speed yet: the label keeps what it showed.
        {row(S::inProgress(0.5f), up), true, 0.5, running, "icon_file_arrowblue", std::nullopt, progress},
        {row(S::failed("Disk gone"), up), false, {}, unchanged, "icon_file_redError", "Disk gone", failure},
        {row(S::failed(std::nullopt), up),
         false,
         {},
         unchanged,
         "icon_file_redError",
         text("FileTrans.transFail.send"),
         failure},
        {row(S::failed(std::nullopt), down),
         false,
         {},
         unchanged,
         "icon_file_redError",
         text("FileTrans.transFail.receive"),
         failure},
        {row(S::sendSuccess(), up), false, {}, unchanged, "icon_file_send_success", text("FileTrans.hadSent"), plain},
        {row(S::acceptSuccess(), down),
         false,
         {},
         unchanged,
         "icon_file_accept_success",
         text("FileTrans.received"),
         plain},
        {row(S::cancel(), down), false, {}, unchanged, "icon_file_arrowgreen", text("FileTrans.hadCancel"), plain},
    };
    for (const auto& c : cases) {
        const auto look = FileTransferStatusPresentation::statusLook(c.row);
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(look.barShown, c.barShown);
        ASSERT_EQ(look.barValue.has_value(), c.barValue.has_value());
        if (c.barValue) {
            EXPECT_NEAR(*look.barValue, *c.barValue, 1e-6);
        }
        EXPECT_EQ(look.barColor, c.color);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.style, c.style);
    }
}

TEST(FileTransferStatusPresentation, SpeedAndSizeKeepThePointUnderAGermanLocale) {
    const GermanNumberLocale german;
    ASSERT_TRUE(german.active());
    auto running = row(S::inProgress(0.5f));
    running.speed = 86507520.0f;
    running.remainingTime = 83.0;
    const auto look = FileTransferStatusPresentation::statusLook(running);
    ASSERT_TRUE(look.text);
    EXPECT_EQ(look.text->substr(0, 8), "82.5MB/s");
}

TEST(FileTransferStatusPresentation, ProgressTextSpeedPercentAndTimeLeft) {
    auto running = row(S::inProgress(0.5f));
    running.speed = 1572864.0f;
    running.remainingTime = 83.0;
    const auto look = FileTransferStatusPresentation::statusLook(running);
    const std::string expected = "1.5MB/s - 50% (" + text("FileTrans.remain") + "00:01:23)";
    EXPECT_EQ(look.text, expected);
    EXPECT_EQ(look.text->substr(look.dimFrom), "- 50% (" + text("FileTrans.remain") + "00:01:23)");

    // A reported progress past the end fills the bar and reads 100 percent.
    running.status = S::inProgress(1.3f);
    const auto over = FileTransferStatusPresentation::statusLook(running);
    EXPECT_EQ(over.barValue, 1.0);
    EXPECT_NE(over.text->find("- 100% ("), std::string::npos);

    EXPECT_EQ(FileTransferStatusPresentation::progressText(1.0f, std::nullopt, 0.5), std::nullopt);
    EXPECT_EQ(FileTransferStatusPresentation::progressText(std::nullopt, 3.0, 0.5), std::nullopt);
}

TEST(FileTransferStatusPresentation, TimeAndSizeTexts) {
    const std::vector<std::pair<double, std::string>> times = {
        {0, "00:00:00"},       {83, "00:01:23"}, {83.9, "00:01:23"},         {3600, "01:00:00"},
        {360000, "100:00:00"}, {-5, "00:00:00"}, {std::nan(""), "00:00:00"}, {INFINITY, "00:00:00"},
    };
    for (const auto& [seconds, expected] : times)
        EXPECT_EQ(FileTransferStatusPresentation::timeText(seconds), expected) << seconds;

    EXPECT_EQ(FileTransferStatusPresentation::sizeText(std::nullopt), "--");
    EXPECT_EQ(FileTransferStatusPresentation::sizeText(0), "--");
    EXPECT_EQ(FileTransferStatusPresentation::sizeText(2048), "2.00 KB");
}

} // namespace
