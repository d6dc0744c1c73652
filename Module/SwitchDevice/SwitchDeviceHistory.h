#pragma once

#include "Common/Helper/OutlineIndexPath.h"
#include "Module/SwitchDevice/SwitchDeviceItemData.h"

#include <map>
#include <optional>
#include <vector>

class SwitchDeviceViewModel;

// The sidebar's selection and its browser-like history, without the widgets: the list view drives it and it asks
// the view, through the host, to show pages, select rows and set the toolbar's back and forward buttons.
class SwitchDeviceHistory final {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // False when the home window is gone: nothing is shown and the buttons are left alone.
        [[nodiscard]] virtual bool hasDelegate() const = 0;
        virtual void showPage(const SwitchDeviceItemData& item) = 0;
        virtual void setHistoryButtonsDisabled(bool back, bool forward) = 0;
        // Selects an item in the list; with notify the list reports it back as a click.
        virtual void selectInList(OutlineIndexPath path, bool notify) = 0;
        virtual void setSectionExpanded(int64_t section, bool expanded) = 0;
    };

    explicit SwitchDeviceHistory(Host& host) : host_(host) {}

    std::vector<SwitchDeviceItemPtr> categoryModels;

    [[nodiscard]] const SwitchDeviceItemPtr& lastSelectedData() const { return lastSelectedData_; }
    [[nodiscard]] const std::vector<SwitchDeviceItemPtr>& clickHistoryArr() const { return clickHistoryArr_; }
    [[nodiscard]] int64_t clickCursor() const { return clickCursor_; }

    void recordClickHistory(const SwitchDeviceItemPtr& model);
    void goHistory(bool back);
    void updateHistoryButtons();
    void pruneHistory();
    // After new device data; `current` is the home's current device.
    void selectDefaultItem(const SwitchDeviceViewModel& viewModel, const std::shared_ptr<DeviceModel>& current);
    [[nodiscard]] std::optional<OutlineIndexPath> indexPath(const SwitchDeviceItemData& item) const;

    // The list's questions.
    [[nodiscard]] bool isExpandOf(int64_t section);
    [[nodiscard]] bool isSectionSelected(int64_t section) const;
    [[nodiscard]] bool isRowSelected(OutlineIndexPath path) const;
    [[nodiscard]] bool sectionShouldBeSelected(int64_t section) const;
    // The list's clicks.
    void didSelectSection(int64_t section);
    void didSelectRow(OutlineIndexPath path);

    // The first row of the own devices that is a device with this id; nothing beyond the first 1000.
    [[nodiscard]] std::optional<OutlineIndexPath> rowOfDevice(const std::string& deviceID) const;

private:
    [[nodiscard]] SwitchDeviceItemPtr itemAt(OutlineIndexPath path) const;
    [[nodiscard]] bool matchesLast(const SwitchDeviceItemPtr& item) const;
    void choose(const SwitchDeviceItemPtr& item);
    void selectWithNotify(const SwitchDeviceItemPtr& item);

    Host& host_;
    std::map<int64_t, bool> outlineSectionExpandStateMap_;
    SwitchDeviceItemPtr lastSelectedData_;
    std::vector<SwitchDeviceItemPtr> clickHistoryArr_;
    int64_t clickCursor_ = -1;
};
