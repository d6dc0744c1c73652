#pragma once

#include "Common/UI/BaseView.h"

class DeviceManageBottomActionView;
class DeviceManageDetailView;
class DeviceManageIntroduceView;
class DeviceManageListView;

// The device management page: the list on the left; on the right the details, with the action bar under them for
// another device, or the introduction.
class DeviceManageView final : public BaseView {
public:
    explicit DeviceManageView(QWidget* parent = nullptr);

    // Details with or without the action bar, or the introduction; reloads the list in every case.
    void updateLayout(bool showDetail, bool hideAction);

    [[nodiscard]] DeviceManageListView* listView() const { return listView_; }
    [[nodiscard]] DeviceManageIntroduceView* introduceView() const { return introduceView_; }
    [[nodiscard]] DeviceManageDetailView* detailView() const { return detailView_; }
    [[nodiscard]] DeviceManageBottomActionView* actionView() const { return actionView_; }
    void layoutSubviews() override;

private:
    DeviceManageListView* listView_ = nullptr;
    DeviceManageIntroduceView* introduceView_ = nullptr;
    DeviceManageDetailView* detailView_ = nullptr;
    DeviceManageBottomActionView* actionView_ = nullptr;
    bool actionShown_ = false;
};
