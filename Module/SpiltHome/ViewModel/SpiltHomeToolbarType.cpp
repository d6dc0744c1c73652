#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

#include <algorithm>

namespace SpiltHomeToolbarIdentifier {

std::string_view of(SpiltHomeToolbarType type) {
    switch (type) {
    case SpiltHomeToolbarType::unknow:
        return {};
    case SpiltHomeToolbarType::spiltHomeBack:
        return back;
    case SpiltHomeToolbarType::spiltHomeForward:
        return forward;
    case SpiltHomeToolbarType::spiltHomeDeviceState:
        return deviceState;
    case SpiltHomeToolbarType::spiltHomeTitle:
        return deviceTitle;
    case SpiltHomeToolbarType::spiltHomeReloadData:
        return reloadData;
    case SpiltHomeToolbarType::spiltHomeMore:
        return more;
    case SpiltHomeToolbarType::spiltHomeMessageCenter:
        return messageCenter;
    case SpiltHomeToolbarType::spiltHomeShowUserInfo:
        return showUserInfo;
    }
    return {};
}

SpiltHomeToolbarType typeOf(std::string_view identifier) {
    for (int raw = 1; raw <= 8; ++raw) {
        const auto type = static_cast<SpiltHomeToolbarType>(raw);
        if (of(type) == identifier)
            return type;
    }
    return SpiltHomeToolbarType::unknow;
}

const std::vector<std::string>& defaultItems() {
    static const std::vector<std::string> items{
        std::string(back),          std::string(forward),    std::string(deviceState),  std::string(deviceTitle),
        std::string(flexibleSpace), std::string(reloadData), std::string(showUserInfo), std::string(more)};
    return items;
}

} // namespace SpiltHomeToolbarIdentifier

SpiltHomeToolbarLayout::SpiltHomeToolbarLayout() : items_(SpiltHomeToolbarIdentifier::defaultItems()) {}

bool SpiltHomeToolbarLayout::contains(std::string_view identifier) const {
    return std::find(items_.begin(), items_.end(), identifier) != items_.end();
}

std::optional<size_t> SpiltHomeToolbarLayout::showDeviceState() {
    if (contains(SpiltHomeToolbarIdentifier::deviceState))
        return std::nullopt;
    const auto forward = std::find(items_.begin(), items_.end(), SpiltHomeToolbarIdentifier::forward);
    if (forward == items_.end())
        return std::nullopt;
    const size_t at = size_t(forward - items_.begin()) + 1;
    items_.insert(items_.begin() + std::ptrdiff_t(at), std::string(SpiltHomeToolbarIdentifier::deviceState));
    return at;
}

std::optional<size_t> SpiltHomeToolbarLayout::hideDeviceState() {
    const auto state = std::find(items_.begin(), items_.end(), SpiltHomeToolbarIdentifier::deviceState);
    if (state == items_.end())
        return std::nullopt;
    const size_t at = size_t(state - items_.begin());
    items_.erase(state);
    return at;
}

void SpiltHomeToolbarLayout::remove(std::string_view identifier) {
    std::erase(items_, identifier);
}

void SpiltHomeToolbarLayout::append(std::string_view identifier) {
    if (!contains(identifier))
        items_.emplace_back(identifier);
}
