#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The items of the home window's toolbar; each item carries the identifier of its kind.
enum class SpiltHomeToolbarType {
    unknow = 0,
    spiltHomeBack = 1,
    spiltHomeForward = 2,
    spiltHomeDeviceState = 3,
    spiltHomeTitle = 4,
    spiltHomeReloadData = 5,
    spiltHomeMore = 6,
    spiltHomeMessageCenter = 7,
    spiltHomeShowUserInfo = 8,
};

namespace SpiltHomeToolbarIdentifier {

inline constexpr std::string_view back = "spiltHomeBack";
inline constexpr std::string_view forward = "spiltHomeForward";
inline constexpr std::string_view deviceState = "spiltHomeDeviceState";
inline constexpr std::string_view deviceTitle = "spiltHomeDeviceTitle";
inline constexpr std::string_view reloadData = "spiltHomeReloadData";
inline constexpr std::string_view more = "spiltHomeMore";
inline constexpr std::string_view messageCenter = "spiltHomeMessageCenter";
inline constexpr std::string_view showUserInfo = "spiltHomeShowUserInfo";
// The toolkit's flexible space between the title and the buttons.
inline constexpr std::string_view flexibleSpace = "NSToolbarFlexibleSpaceItem";

// Empty for `unknow`.
[[nodiscard]] std::string_view of(SpiltHomeToolbarType type);
[[nodiscard]] SpiltHomeToolbarType typeOf(std::string_view identifier);
// The default and the allowed items, the same list: the message centre is in neither.
[[nodiscard]] const std::vector<std::string>& defaultItems();

} // namespace SpiltHomeToolbarIdentifier

// A point with the origin at the bottom left, y growing upwards.
struct SpiltHomeBottomLeftPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SpiltHomeBottomLeftPoint&, const SpiltHomeBottomLeftPoint&) = default;
};

// Where the help menu opens for the "more" button whose frame origin (its bottom-left corner, in the home view) and
// width are given: 12 points below it, its left edge 64 points left of the button's centre.
[[nodiscard]] constexpr SpiltHomeBottomLeftPoint helpMenuLocation(SpiltHomeBottomLeftPoint origin, double width) {
    return {origin.x - (64 - width / 2), origin.y - 12};
}

// The identifiers the toolbar holds, in order, and the one change the home makes to them: the device-state item
// leaves for the all-devices and assistance pages and comes back after the forward item.
class SpiltHomeToolbarLayout final {
public:
    SpiltHomeToolbarLayout();

    [[nodiscard]] const std::vector<std::string>& items() const { return items_; }
    [[nodiscard]] bool contains(std::string_view identifier) const;
    // The index at which the state item went in; nothing when nothing changed.
    std::optional<size_t> showDeviceState();
    // The index it was removed from; nothing when it was absent.
    std::optional<size_t> hideDeviceState();
    // For a toolbar the user changed: removes an item if present.
    void remove(std::string_view identifier);
    // Adds an item at the end unless present; nothing in the program adds one outside the lists, tests do.
    void append(std::string_view identifier);

private:
    std::vector<std::string> items_;
};
