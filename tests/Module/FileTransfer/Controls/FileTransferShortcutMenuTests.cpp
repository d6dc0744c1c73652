// The path field's shortcut menu without widgets: the current folder added to the places, the rows with their
// check marks and tooltip, cut titles and what a chosen title opens.

#include "Module/FileTransfer/View/FileTransferSentType.h"
#include "Module/FileTransfer/View/FileTransferShortcutMenu.h"

#include <gtest/gtest.h>

namespace menu = FileTransferShortcutMenu;
using Kind = menu::Row::Kind;

namespace {

// Every character is 10 wide, "…" too.
double tenEach(std::string_view text) {
    double width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            width += 10;
    return width;
}

FileTransferShortcutModel place(const std::string& name, const std::string& path, const std::string& icon = "disk") {
    return {name, path, icon, std::nullopt};
}

FileTransferShortcutModel gap() {
    return {std::nullopt, std::nullopt, std::nullopt, true};
}

std::vector<FileTransferShortcutModel> places() {
    return {
        {"Computer", "/", "disk", false}, place("tester", "/home/tester"), place("Desktop", "/home/tester/Desktop")};
}

} // namespace

TEST(FileTransferShortcutMenu, TheCurrentFolderIsAddedOnlyWhenItIsNoPlace) {
    struct Case {
        const char* name;
        std::vector<FileTransferShortcutModel> list;
        std::string current;
        std::vector<std::optional<std::string>> paths;
    };
    auto stale = places();
    stale.push_back(gap());
    stale.push_back(place("/old", "/old", "folder"));
    const Case cases[] = {
        {"a place", places(), "/home/tester", {"/", "/home/tester", "/home/tester/Desktop"}},
        {"elsewhere", places(), "/srv/data", {"/", "/home/tester", "/home/tester/Desktop", std::nullopt, "/srv/data"}},
        {"an earlier folder is replaced",
         stale,
         "/srv",
         {"/", "/home/tester", "/home/tester/Desktop", std::nullopt, "/srv"}},
        // The dropped folder no longer counts as a place.
        {"the earlier folder again",
         stale,
         "/old",
         {"/", "/home/tester", "/home/tester/Desktop", std::nullopt, "/old"}},
        {"a separator alone", {gap()}, "/x", {std::nullopt, "/x"}},
        {"remote drive list", {{"Computer", ":/", "computer", false}, place("C:", "C:\\")}, ":/", {":/", "C:\\"}},
    };
    for (const auto& c : cases) {
        const auto list = menu::withCurrentPlace(c.list, c.current);
        std::vector<std::optional<std::string>> paths;
        for (const auto& entry : list)
            paths.push_back(entry.path);
        EXPECT_EQ(paths, c.paths) << c.name;
        if (c.paths.size() > 1 && !c.paths[c.paths.size() - 2]) {
            EXPECT_TRUE(menu::isGap(list[list.size() - 2])) << c.name;
            EXPECT_EQ(list.back().name, c.current) << c.name;
            EXPECT_EQ(list.back().iconType, "folder") << c.name;
            EXPECT_FALSE(list.back().isGap) << c.name;
        }
    }
}

TEST(FileTransferShortcutMenu, RowsCheckTheCurrentPlaceAndEndWithTheLocationOfAnyOtherFolder) {
    const auto atPlace = menu::rows(menu::withCurrentPlace(places(), "/home/tester"), "/home/tester", 200, tenEach);
    ASSERT_EQ(atPlace.size(), 3u);
    for (const auto& row : atPlace) {
        EXPECT_EQ(row.kind, Kind::item);
        EXPECT_EQ(row.checked, row.title == "tester") << row.title;
        EXPECT_FALSE(row.toolTip) << row.title;
    }

    const std::string deep = "/srv/projects/velkor/build";
    const auto elsewhere = menu::rows(menu::withCurrentPlace(places(), deep), deep, 100, tenEach);
    ASSERT_EQ(elsewhere.size(), 6u);
    EXPECT_EQ(elsewhere[3].kind, Kind::separator);
    EXPECT_EQ(elsewhere[4].kind, Kind::locationHeader);
    const auto& last = elsewhere[5];
    EXPECT_EQ(last.kind, Kind::item);
    EXPECT_EQ(last.title, "/srv/proj…");
    EXPECT_TRUE(last.checked);
    EXPECT_EQ(last.iconType, "folder");
    EXPECT_EQ(last.toolTip, deep);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(elsewhere[i].checked) << i;
}

TEST(FileTransferShortcutMenu, AnEntryWithoutAPathIsCheckedOnlyWithoutACurrentPath) {
    const std::vector<FileTransferShortcutModel> list = {{"Nowhere", std::nullopt, std::nullopt, std::nullopt},
                                                         place("Root", "/")};
    const auto without = menu::rows(list, std::nullopt, 200, tenEach);
    EXPECT_TRUE(without[0].checked);
    EXPECT_FALSE(without[1].checked);
    const auto with = menu::rows(list, "/", 200, tenEach);
    EXPECT_FALSE(with[0].checked);
    EXPECT_TRUE(with[1].checked);
    EXPECT_FALSE(with[0].iconType);
}

TEST(FileTransferShortcutMenu, TitlesAreCutAtTheTailToFitBesideAnEllipsis) {
    struct Case {
        std::string text;
        double width;
        std::string cut;
    };
    const Case cases[] = {
        {"Documents", 90, "Documents"},
        {"Documents", 89, "Documen…"},
        {"Documents", 30, "Do…"},
        {"", 0, ""},
        // Too narrow even for "…": stops at the empty text.
        {"Documents", 5, "…"},
        {"Documents", -20, "…"},
        // Characters, not bytes, come off.
        {"文件夹名称", 40, "文件夹…"},
        {"Ünïcödé", 45, "Ünï…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menu::cutTitle(c.text, c.width, tenEach), c.cut) << c.text << " at " << c.width;
}

TEST(FileTransferShortcutMenu, AChosenTitleOpensTheFirstNamedEntryWithAPath) {
    std::vector<FileTransferShortcutModel> list = {gap(),
                                                   {std::nullopt, "/unnamed", std::nullopt, std::nullopt},
                                                   {"Docs", std::nullopt, std::nullopt, std::nullopt},
                                                   place("Desktop", "/home/tester/Desktop"),
                                                   place("Desktop", "/elsewhere")};
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Desktop", "/home/tester/Desktop"},
        {"Docs", std::nullopt},
        {"Desk…", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [title, path] : cases)
        EXPECT_EQ(menu::pathForTitle(list, title), path) << title;
}

TEST(FileTransferSentType, OnlyTheExactRawTextsNameAType) {
    const std::pair<std::string_view, std::optional<FileTransferSentType>> cases[] = {
        {"local", FileTransferSentType::local},
        {"remote", FileTransferSentType::remote},
        {"Remote", std::nullopt},
        {"", std::nullopt},
        {"remote ", std::nullopt},
    };
    for (const auto& [raw, type] : cases) {
        EXPECT_EQ(fileTransferSentType(raw), type) << raw;
        if (type) {
            EXPECT_EQ(rawValue(*type), raw);
        }
    }
}
