#include "Module/FileTransfer/View/FileTransferTableSorting.h"

#include <gmock/gmock.h>

namespace {

using namespace FileTransferTableSorting;
using testing::ElementsAreArray;

constexpr double kNow = 1'800'000'000;

FileTransferModel row(std::string name, std::optional<int64_t> size = {}, std::optional<std::string> type = {},
                      std::optional<double> date = {}) {
    FileTransferModel model;
    model.name = std::move(name);
    model.size = size;
    model.type = std::move(type);
    model.modificationDate = date;
    return model;
}

std::vector<std::string> names(const std::vector<FileTransferModel>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.name);
    return out;
}

TEST(FileTransferTableSorting, OrdersEachKeyBothWays) {
    const std::vector<FileTransferModel> listing = {
        row("file10", 30, "jpg", kNow - 10),
        row("file2", std::nullopt, "PNG", std::nullopt),
        row("File3", 5, std::nullopt, kNow - 1000),
        row("a", 0, "png", kNow - 100),
    };
    const struct {
        const char* key;
        bool ascending;
        std::vector<std::string> order;
    } cases[] = {
        // Numbers inside names by value; case does not split the names apart.
        {"fileName", true, {"a", "file2", "File3", "file10"}},
        {"fileName", false, {"file10", "File3", "file2", "a"}},
        // No size counts as 0 and keeps its place among equal sizes.
        {"fileSize", true, {"file2", "a", "File3", "file10"}},
        {"fileSize", false, {"file10", "File3", "file2", "a"}},
        // Upper case before lower case; no type is the empty text.
        {"fileType", true, {"File3", "file2", "file10", "a"}},
        {"fileType", false, {"a", "file10", "file2", "File3"}},
        // No date counts as now: after every past date ascending, before them descending.
        {"modificationDate", true, {"File3", "a", "file10", "file2"}},
        {"modificationDate", false, {"file2", "file10", "a", "File3"}},
        // Any other key leaves the listing's order.
        {"name", true, {"file10", "file2", "File3", "a"}},
    };
    for (const auto& c : cases) {
        auto rows = listing;
        sortRows(rows, {c.key, c.ascending}, kNow);
        EXPECT_THAT(names(rows), ElementsAreArray(c.order)) << c.key << (c.ascending ? " up" : " down");
    }
}

TEST(FileTransferTableSorting, EqualRowsKeepTheirOrderEitherWay) {
    std::vector<FileTransferModel> rows;
    for (const char* name : {"d", "b", "a", "c", "e"})
        rows.push_back(row(name, 7));
    for (bool ascending : {true, false}) {
        auto sorted = rows;
        sortRows(sorted, {"fileSize", ascending}, kNow);
        EXPECT_THAT(names(sorted), ElementsAreArray({"d", "b", "a", "c", "e"}));
    }
}

TEST(FileTransferTableSorting, TypesCompareAfterCanonicalNormalisation) {
    // "é" written as one code point and as e with a combining accent are the same type.
    auto rows = std::vector{row("decomposed", {}, "e\xCC\x81x"), row("f", {}, "f"), row("composed", {}, "\xC3\xA9x")};
    sortRows(rows, {"fileType", true}, kNow);
    EXPECT_THAT(names(rows), ElementsAreArray({"f", "decomposed", "composed"}));
    EXPECT_TRUE(canonicallyEqual("e\xCC\x81", "\xC3\xA9"));
    EXPECT_FALSE(canonicallyEqual("report.txt", "Report.txt"));
}

TEST(FileTransferTableSorting, StoredOrderFallsBackToNameAscending) {
    StoredOrders stored;
    stored["dev"] = FileTransferSortModel{std::nullopt, FileTransferSortDescriptor{"fileSize", false}};
    const struct {
        std::optional<std::string> device;
        FileTransferListType side;
        FileTransferSortDescriptor order;
    } cases[] = {
        {"dev", FileTransferListType::remote, {"fileSize", false}},
        {"dev", FileTransferListType::local, {"fileName", true}},
        {"other", FileTransferListType::remote, {"fileName", true}},
        {std::nullopt, FileTransferListType::remote, {"fileName", true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedOrder(stored, c.device, c.side), c.order) << c.device.value_or("<none>");
}

TEST(FileTransferTableSorting, StoringOneSideKeepsTheOtherAndOtherDevices) {
    StoredOrders stored;
    stored["dev"] = FileTransferSortModel{FileTransferSortDescriptor{"fileType", true}, std::nullopt};
    stored["other"] = FileTransferSortModel{std::nullopt, FileTransferSortDescriptor{"fileName", false}};
    const auto updated = withOrder(stored, "dev", FileTransferListType::remote, {"fileSize", false});
    EXPECT_EQ(updated.at("dev").localSortTag, (FileTransferSortDescriptor{"fileType", true}));
    EXPECT_EQ(updated.at("dev").remoteSortTag, (FileTransferSortDescriptor{"fileSize", false}));
    EXPECT_EQ(updated.at("other"), stored.at("other"));
    const auto fresh = withOrder({}, "new", FileTransferListType::local, {"fileName", false});
    EXPECT_EQ(fresh.at("new").localSortTag, (FileTransferSortDescriptor{"fileName", false}));
    EXPECT_FALSE(fresh.at("new").remoteSortTag);
}

} // namespace
