/*
 * Checks the small rules behind the home window that can be worked out without showing one:
 * toolbar order, the help menu, open popups, page relays and the paging of update messages. Each
 * test builds its own objects and shares no state with the others. Most rules answer a missing or
 * unsuitable input with an empty result or null, and many checks are about just that. The page
 * dots at the end are plain arithmetic on their size and gap.
 */
#include "Module/Home/View/CustomPageGeometry.h"
#include "Module/Home/View/VersionUpdateMessagePaging.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseProtocol.h"
#include "Module/SpiltHome/ViewController/SpiltHomePopupRegistry.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolBarMenuAction.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

TEST(SpiltHomeToolbar, TheDefaultItemsAndTheStateItemsComingAndGoing) {
    SpiltHomeToolbarLayout layout;
    EXPECT_THAT(layout.items(), ElementsAre("spiltHomeBack", "spiltHomeForward", "spiltHomeDeviceState",
                                            "spiltHomeDeviceTitle", SpiltHomeToolbarIdentifier::flexibleSpace,
                                            "spiltHomeReloadData", "spiltHomeShowUserInfo", "spiltHomeMore"));
    EXPECT_FALSE(layout.contains("spiltHomeMessageCenter"));

    // The result is the index that was changed, and it is empty when there was nothing to do.
    // Hiding or showing twice is therefore harmless, and the item never appears double.
    EXPECT_EQ(layout.hideDeviceState(), 2u);
    EXPECT_EQ(layout.hideDeviceState(), std::nullopt);
    EXPECT_EQ(layout.showDeviceState(), 2u);
    EXPECT_EQ(layout.showDeviceState(), std::nullopt);
    EXPECT_EQ(std::count(layout.items().begin(), layout.items().end(), "spiltHomeDeviceState"), 1);
    EXPECT_EQ(layout.items()[2], "spiltHomeDeviceState");

    // With spiltHomeForward gone as well, the device state has no neighbour to be placed by, so
    // showing it inserts nothing and says so with an empty result.
    layout.hideDeviceState();
    layout.remove("spiltHomeForward");
    EXPECT_EQ(layout.showDeviceState(), std::nullopt);
    EXPECT_FALSE(layout.contains("spiltHomeDeviceState"));
}

TEST(SpiltHomeToolbar, IdentifiersAndTypesMatch) {
    // Going from type to identifier and back must give the same type for each value from 1 to 8,
    // so no two of them may share an identifier.
    for (int raw = 1; raw <= 8; ++raw) {
        const auto type = static_cast<SpiltHomeToolbarType>(raw);
        EXPECT_EQ(SpiltHomeToolbarIdentifier::typeOf(SpiltHomeToolbarIdentifier::of(type)), type) << raw;
    }
    // This identifier does not repeat the name of its type, so it cannot be derived from it. Text
    // that belongs to no item gives unknow.
    EXPECT_EQ(SpiltHomeToolbarIdentifier::of(SpiltHomeToolbarType::spiltHomeTitle), "spiltHomeDeviceTitle");
    EXPECT_EQ(SpiltHomeToolbarIdentifier::typeOf("anything"), SpiltHomeToolbarType::unknow);
}

TEST(SpiltHomeQuestionMenu, TheMenuOpensBelowTheButtonMovedRightByHalfItsWidth) {
    // Both rows fit x = 800 - 64 + width / 2 and y = 640 - 12. A width of 36 gives 736 + 18 = 754,
    // and 60 gives 736 + 30 = 766.
    EXPECT_EQ(helpMenuLocation({800, 640}, 36), (SpiltHomeBottomLeftPoint{754, 628}));
    EXPECT_EQ(helpMenuLocation({800, 640}, 60), (SpiltHomeBottomLeftPoint{766, 628}));
}

TEST(SpiltHomeQuestionMenu, TagsBecomeHelpMenuCodes) {
    // The code is the tag less one, but only for tags 1 to 4 and 8. The tags between them and
    // those outside the range give no action, so subtracting without a check would be wrong.
    const std::pair<long, std::optional<int>> cases[] = {{1, 0},  {2, 1},  {3, 2},  {4, 3},  {8, 7},  {5, {}},
                                                         {6, {}}, {7, {}}, {0, {}}, {9, {}}, {-1, {}}};
    for (const auto& [tag, code] : cases) {
        const auto action = questionMenuAction(tag);
        EXPECT_EQ(action ? std::optional<int>(int(*action)) : std::nullopt, code) << tag;
    }
}

TEST(SpiltHomePopups, MenusAndAlertsAreFoundBySheetsAreOnlyForgotten) {
    using Kind = SpiltHomePopupRegistry::Kind;
    SpiltHomePopupRegistry registry;
    registry.append({Kind::viewController, 4, std::string("sheet")});
    registry.append({Kind::menu, 1, std::string("first menu")});
    registry.append({Kind::alert, 2, std::string("alert")});
    registry.append({Kind::menu, 1, std::string("second menu")});
    registry.append({Kind::menu, std::nullopt, std::string("untagged")});
    registry.append({Kind::other, 1, std::string("other")});

    // The sheet is registered under 4 but is not handed out. Dismissing 4 further down still takes
    // its entry off the list.
    EXPECT_EQ(registry.popup(4), nullptr);
    ASSERT_NE(registry.popup(1), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(registry.popup(1)->object), "first menu");
    // The untagged menu must not pass for one with tag 0.
    EXPECT_EQ(registry.popup(0), nullptr);

    // Removes both menus with tag 1, not just the one popup(1) found. The entry of kind other has
    // the same tag and stays.
    registry.dismissPopup(1);
    registry.dismissPopup(4);
    std::vector<std::string> left;
    for (const auto& entry : registry.entries())
        left.push_back(std::any_cast<std::string>(entry.object));
    EXPECT_THAT(left, ElementsAre("alert", "untagged", "other"));
}

class Page final : public SpiltHomeBaseProtocol {
public:
    explicit Page(SpiltHomePageType type) : type_(type) {}
    SpiltHomePageType pageType() const override { return type_; }

private:
    SpiltHomePageType type_;
};

TEST(SpiltHomeListeners, RelaysSkipGonePagesAndPickByKind) {
    SpiltHomeListenList list;
    auto sidebar = std::make_shared<Page>(SpiltHomePageType::switchDevice);
    auto now = std::make_shared<Page>(SpiltHomePageType::nowDevice);
    auto gone = std::make_shared<Page>(SpiltHomePageType::switchDevice);
    // The page that will be gone has the same kind as the sidebar, so it would be counted below if
    // the relays did not skip it.
    list.add(gone);
    list.add(sidebar);
    list.add(now);
    list.add(sidebar);
    gone.reset();
    // The list does not keep pages alive, but the entry of a gone page stays in items(). The
    // sidebar was added twice and is relayed to twice.
    EXPECT_EQ(list.items().size(), 4u);
    EXPECT_EQ(list.pages(SpiltHomePageType::switchDevice).size(), 2u);
    EXPECT_THAT(list.pagesExcept(SpiltHomePageType::switchDevice), ElementsAre(now));
    // Takes out both entries of the sidebar. The entry of the gone page and the one of now remain.
    list.remove(sidebar.get());
    EXPECT_TRUE(list.pages(SpiltHomePageType::switchDevice).empty());
    EXPECT_EQ(list.items().size(), 2u);
}

// Makes an enabled record in which only the button text and the link vary. Left out, the link is
// empty.
VersionUpdateMessagePopUpInfo info(std::optional<std::string> button, std::optional<std::string> link = {}) {
    VersionUpdateMessagePopUpInfo i;
    i.enable = true;
    i.btnText = std::move(button);
    i.introLink = std::move(link);
    return i;
}

TEST(VersionUpdateAlertPaging, ThreeRecordsWrapAndShowArrowsAndDots) {
    VersionUpdateMessagePaging three({info("a"), info("b"), info("c")});
    // Paging goes round at both ends: one before the first is the last, index 2, and one after the
    // last is 0.
    EXPECT_EQ(three.wrap(0 - 1), 2);
    EXPECT_EQ(three.wrap(3), 0);
    EXPECT_EQ(three.wrap(1), 1);
    EXPECT_TRUE(three.showsArrows());
    EXPECT_TRUE(three.showsDots());
    // Equal to three dots of 8 with two gaps of 8: 24 + 16 = 40.
    EXPECT_EQ(three.dotsWidth(), 40);

    VersionUpdateMessagePaging one({info("")});
    EXPECT_FALSE(one.showsArrows());
    EXPECT_FALSE(one.showsDots());
    // An empty button text hides the button just as a missing one does.
    EXPECT_FALSE(one.showsActionButton(0));
    EXPECT_FALSE(VersionUpdateMessagePaging({info(std::nullopt)}).showsActionButton(0));
    EXPECT_TRUE(three.showsActionButton(2));
}

TEST(VersionUpdateAlertPaging, OnlyWebAddressesAreFollowed) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"https://127.0.0.1/whatsnew", true},
        {"HTTP://example.test/a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {std::nullopt, false},
        {"", false},
    };
    for (const auto& [text, followed] : cases)
        EXPECT_EQ(VersionUpdateMessagePaging::webAddress(text).has_value(), followed) << text.value_or("(none)");
    // The link of a record goes through the same test: ftp has a host here but is not a web
    // address.
    VersionUpdateMessagePaging paging({info("More", "ftp://x/y")});
    EXPECT_EQ(paging.link(0), std::nullopt);
}

TEST(CustomPageDots, GeometryHitsAndClamping) {
    CustomPageGeometry three{3, 8, 8};
    EXPECT_EQ(three.rowWidth(), 40);
    // Each dot starts 16 after the one before, so dot 2 starts at 32 and its centre is at 32 + 4 =
    // 36.
    EXPECT_EQ(three.center(2, 8).x, 36);
    EXPECT_EQ(three.center(2, 8).y, 4);
    // Dot 1 reaches from 16 to 24, so 17 hits it. 12 lies in the gap from 8 to 16, and the last
    // point is on dot 2 sideways but below the row's height of 8.
    EXPECT_EQ(three.hit({17, 4}, 8), 1);
    EXPECT_EQ(three.hit({12, 4}, 8), std::nullopt);
    EXPECT_EQ(three.hit({36, 9}, 8), std::nullopt);
    EXPECT_FALSE(three.holds(3));
    EXPECT_FALSE(three.holds(-1));
    EXPECT_EQ(three.clamp(5), 2);
    // With no pages there is no last index, and the result must be 0 and not -1.
    EXPECT_EQ((CustomPageGeometry{0, 8, 8}.clamp(2)), 0);
}

} // namespace
