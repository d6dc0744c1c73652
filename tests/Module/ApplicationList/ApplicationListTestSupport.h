#pragma once

#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace applist_test {

// An application as the service sends it; `launched` and `pinned` absent when not given.
inline std::shared_ptr<ApplicationItemModel> app(const std::string& id, std::optional<std::string> name,
                                                 std::optional<std::int64_t> launched = std::nullopt,
                                                 std::optional<std::int64_t> pinned = std::nullopt) {
    auto a = std::make_shared<ApplicationItemModel>();
    a->dappId = id;
    a->name = std::move(name);
    a->lastLaunchedAt = launched;
    a->pinedAt = pinned;
    return a;
}

inline std::string ids(const ApplicationListViewModel::Applications& list) {
    std::string out;
    for (const auto& item : list)
        out += (out.empty() ? "" : " ") + item->dappId.value_or("-");
    return out;
}

} // namespace applist_test
