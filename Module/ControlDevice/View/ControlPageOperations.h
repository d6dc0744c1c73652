#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ControlStateInfoModel;
class ScreenSourceModel;

// What the session's window binding asks of a control page: the title bar's tabs, the statistics panels and the
// remote unlock views. Main thread only.
class ControlPageOperations {
public:
    virtual ~ControlPageOperations() = default;

    virtual void configTitleBarTabs(std::int32_t selectedId,
                                    const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) = 0;
    // After a virtual screen could not be created.
    virtual void removeMockScreenTab() = 0;
    // After the combined screen could not be shown.
    virtual void removeCurrentScreenTab() = 0;
    // Physical and virtual screen tabs.
    [[nodiscard]] virtual std::pair<int, int> screenTabCounts() const = 0;
    virtual void bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) = 0;
    virtual void autoUnlockDevice() = 0;
    virtual void showUnlockGuideOrBar() = 0;
    virtual void closeUnlockViews() = 0;
};
