// The letters search and sort use, and the two orders with the pinned group first, on the model alone.

#include "tests/Module/ApplicationList/ApplicationListTestSupport.h"

#include <gtest/gtest.h>

using applist_test::app;
using applist_test::ids;

namespace {

struct LetterCase {
    const char* name;
    const char* letter;
};

TEST(ApplicationListLetter, IdeographsBecomeSyllablesAccentsGoCaseAndLatinSpacesStay) {
    const LetterCase cases[] = {
        {"微信", "weixin"},
        {"Café Ñandú", "Cafe Nandu"},
        {"Microsoft Word", "Microsoft Word"},
        // Ideographs anywhere in the name join every word.
        {"QQ音乐 Pro", "QQyinlePro"},
        {"网易 云音乐", "wangyiyunyinle"},
        {"Ærø Straße", "Ærø Straße"},
        {"2048", "2048"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationListViewModel::makeLetter(c.name), c.letter) << c.name;
}

struct OrderCase {
    const char* what;
    ApplicationListOrderType order;
    ApplicationListViewModel::Applications list;
    const char* expected;
};

TEST(ApplicationListOrder, PinnedFirstThenEachGroupInTheOrderKeylessLastInTheirOldOrder) {
    using O = ApplicationListOrderType;
    const OrderCase cases[] = {
        {"recent first, pinned group first",
         O::lastOpenTime,
         {app("A", "Alpha", 5, 1), app("B", "Beta", 9), app("C", "Charlie", 7, 2)},
         "C A B"},
        {"letters, pinned group first",
         O::letter,
         {app("C", "Charlie", 7, 2), app("B", "Beta", 9), app("A", "Alpha", 5, 1)},
         "A C B"},
        {"equal times keep the service's order",
         O::lastOpenTime,
         {app("x", "x", 3), app("y", "y", 3), app("z", "z", 4)},
         "z x y"},
        {"never launched go last, in their order",
         O::lastOpenTime,
         {app("n1", "n1"), app("old", "old", 1), app("n2", "n2"), app("new", "new", 8)},
         "new old n1 n2"},
        {"letters ignore case, digits first",
         O::letter,
         {app("b", "banana"), app("A", "Apple"), app("9", "9 lives"), app("c", "cherry")},
         "9 A b c"},
        {"pinyin sorts among Latin names",
         O::letter,
         {app("wx", "微信"), app("zoom", "Zoom"), app("ali", "阿里云"), app("word", "Word")},
         "ali wx word zoom"},
        {"accented letters sort as plain ones",
         O::letter,
         {app("e2", "Ezra"), app("e1", "Éclair"), app("d", "Delta")},
         "d e1 e2"},
        {"no name, no letter: after the named, in their order",
         O::letter,
         {app("u1", std::nullopt), app("z", "Zed"), app("u2", std::nullopt), app("a", "Ant")},
         "a z u1 u2"},
    };
    for (const auto& c : cases) {
        auto model = ApplicationListViewModel::make({}, HomeDeviceWindows{});
        model->listDataOrderType = c.order;
        model->updateApplicationList(c.list);
        ASSERT_TRUE(model->currentDeviceApplication) << c.what;
        EXPECT_EQ(ids(*model->currentDeviceApplication), c.expected) << c.what;
    }
}

TEST(ApplicationListOrder, ANamelessItemKeepsTheLetterItHad) {
    auto model = ApplicationListViewModel::make({}, HomeDeviceWindows{});
    auto nameless = app("n", std::nullopt);
    nameless->letter = "kept";
    auto named = app("w", "微信");
    named->letter = "stale";
    model->updateApplicationList({nameless, named});
    EXPECT_EQ(nameless->letter, "kept");
    EXPECT_EQ(named->letter, "weixin");
}

} // namespace
