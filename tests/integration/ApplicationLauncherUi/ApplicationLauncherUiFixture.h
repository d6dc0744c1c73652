#pragma once

// The application launcher end to end, on the home windows' desktop under Xvfb: the demo desktop's ten applications,
// six pinned, and a simulated device that keeps the launches it is asked for.

#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The device's pinned applications in the service's order, as the service holds them now.
inline std::vector<std::string> pinnedOnService() {
    auto apps = sharedDevService().hook().account().device(kHomeDevice)->apps;
    std::stable_sort(apps.begin(), apps.end(), [](const auto& a, const auto& b) {
        return a.pinedAt.value_or(INT64_MAX) < b.pinedAt.value_or(INT64_MAX);
    });
    std::vector<std::string> ids;
    for (const auto& app : apps) {
        if (app.pinedAt)
            ids.push_back(app.dappId);
    }
    return ids;
}

// Unpins the applications on the service, as another client would.
inline void unpinOnService(const std::vector<std::string>& ids) {
    sharedDevService().hook().updateAccount([&](DevServiceAccount& account) {
        for (auto& app : account.device(kHomeDevice)->apps) {
            if (std::find(ids.begin(), ids.end(), app.dappId) != ids.end())
                app.pinedAt.reset();
        }
    });
}

// How many requests the service has had with this method and path.
[[nodiscard]] inline size_t requestsTo(const std::string& method, const std::string& path) {
    const auto requests = sharedDevService().hook().requests();
    return size_t(std::count_if(requests.begin(), requests.end(),
                                [&](const auto& r) { return r.method == method && r.path == path; }));
}
