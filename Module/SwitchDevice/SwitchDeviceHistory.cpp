/*
 * Tracks the current choice in an outline of sections and rows, and a browsable history of the
 * choices made. A click goes through `didSelectSection` or `didSelectRow` to `choose`, which shows
 * the page, records the entry and refreshes the buttons. `goHistory` moves the cursor through that
 * record without adding to it. `pruneHistory` and `selectDefaultItem` reconcile history and choice
 * with the present `categoryModels`. Items are compared by content, not by pointer, in two ways:
 * `sameCategory` and the full `==`.
 */
#include "Module/SwitchDevice/SwitchDeviceHistory.h"

#include "Common/Log/Log.h"
#include "Module/SwitchDevice/SwitchDeviceViewModel.h"

#include <algorithm>

// A negative row stands for the section itself: with three sections, {2, -1} gives the third
// section and {3, -1} gives null. A row past the end also gives null.
SwitchDeviceItemPtr SwitchDeviceHistory::itemAt(OutlineIndexPath path) const {
    if (path.section < 0 || path.section >= int64_t(categoryModels.size()))
        return nullptr;
    const auto& section = categoryModels[size_t(path.section)];
    if (!section || path.row < 0)
        return section;
    if (path.row >= int64_t(section->childrens.size()))
        return nullptr;
    return section->childrens[size_t(path.row)];
}

bool SwitchDeviceHistory::matchesLast(const SwitchDeviceItemPtr& item) const {
    return item && lastSelectedData_ && item->sameCategory(*lastSelectedData_);
}

// Works like a browser's history: a new choice discards whatever lay ahead of the cursor. With A,
// B, C and the cursor at 0, choosing D moves the cursor to 1, drops C and B, and leaves A, D. The
// cursor then points at the new last entry.
void SwitchDeviceHistory::recordClickHistory(const SwitchDeviceItemPtr& model) {
    ++clickCursor_;
    if (int64_t(clickHistoryArr_.size()) >= clickCursor_) {
        while (clickCursor_ < int64_t(clickHistoryArr_.size()))
            clickHistoryArr_.pop_back();
        clickHistoryArr_.push_back(model);
    }
    if (int64_t(clickHistoryArr_.size()) < clickCursor_)
        Log::error("recordClickHistory(model:) 数据对不上");
}

void SwitchDeviceHistory::goHistory(bool back) {
    // Computed aside and stored only after the entry is found, so a step beyond either end or to a
    // vanished item leaves the cursor in place.
    const int64_t target = clickCursor_ + (back ? -1 : 1);
    if (target < 0 || target >= int64_t(clickHistoryArr_.size()))
        return;
    const auto& entry = clickHistoryArr_[size_t(target)];
    SwitchDeviceItemPtr found;
    // The entry may be an older object than the ones now listed, so its present counterpart is
    // looked up, and that one is shown and becomes the choice.
    for (const auto& section : categoryModels) {
        if (!section || !entry)
            continue;
        if (section->sameCategory(*entry)) {
            found = section;
            break;
        }
        for (const auto& row : section->childrens)
            if (row && row->sameCategory(*entry)) {
                found = row;
                break;
            }
        if (found)
            break;
    }
    if (!found)
        return;
    if (host_.hasDelegate())
        host_.showPage(*found);
    clickCursor_ = target;
    lastSelectedData_ = found;
    updateHistoryButtons();
    if (auto path = indexPath(*found))
        host_.selectInList(*path, false);
}

void SwitchDeviceHistory::updateHistoryButtons() {
    if (!host_.hasDelegate())
        return;
    // Both values mean disabled. With three entries, cursor 1 leaves both buttons usable and
    // cursor 2 disables forward; an empty history disables both.
    const bool back = clickHistoryArr_.empty() || clickCursor_ <= 0;
    const bool forward = clickCursor_ + 1 >= int64_t(clickHistoryArr_.size());
    host_.setHistoryButtonsDisabled(back, forward);
}

void SwitchDeviceHistory::pruneHistory() {
    if (clickHistoryArr_.empty())
        return;
    // The entries that may stay: the rows of remote-device sections and the assistance sections
    // themselves. Anything in the history that matches none of them is removed.
    std::vector<SwitchDeviceItemPtr> current;
    for (const auto& section : categoryModels) {
        if (!section)
            continue;
        if (section->category == SwitchDeviceItemRootType::remoteDevice)
            current.insert(current.end(), section->childrens.begin(), section->childrens.end());
        else if (section->category == SwitchDeviceItemRootType::assistance)
            current.push_back(section);
    }
    const auto before = clickHistoryArr_.size();
    std::erase_if(clickHistoryArr_, [&](const SwitchDeviceItemPtr& entry) {
        return !entry || std::none_of(current.begin(), current.end(), [&](const SwitchDeviceItemPtr& item) {
            return item && item->sameCategory(*entry);
        });
    });
    if (clickHistoryArr_.size() == before)
        return;
    // Brings a cursor beyond the end back to the last entry: with three entries, cursor 2 and one
    // removed, it becomes 1. An emptied history gives -1, from which the next recorded choice
    // starts at 0.
    if (clickCursor_ >= int64_t(clickHistoryArr_.size()))
        clickCursor_ = int64_t(clickHistoryArr_.size()) - 1;
    updateHistoryButtons();
}

void SwitchDeviceHistory::selectWithNotify(const SwitchDeviceItemPtr& item) {
    if (!item)
        return;
    if (auto path = indexPath(*item))
        host_.selectInList(*path, true);
}

// Has three outcomes. A previous choice that is still listed is left alone; one that has gone is
// replaced by the first of the user's devices, or by the all-devices item if there are none. With
// no previous choice, the current device's row is selected, or the all-devices item when there is
// no current device.
void SwitchDeviceHistory::selectDefaultItem(const SwitchDeviceViewModel& viewModel,
                                            const std::shared_ptr<DeviceModel>& current) {
    if (lastSelectedData_) {
        for (const auto& section : categoryModels) {
            if (!section)
                continue;
            if (matchesLast(section))
                return;
            for (const auto& row : section->childrens)
                if (matchesLast(row))
                    return;
        }
        const auto gone = lastSelectedData_;
        std::erase_if(clickHistoryArr_, [&](const SwitchDeviceItemPtr& entry) { return entry && *entry == *gone; });
        const auto& rows = viewModel.myDeviceSection()->childrens;
        selectWithNotify(rows.empty() ? viewModel.allDeviceItem() : rows.front());
        return;
    }
    if (!current) {
        selectWithNotify(viewModel.allDeviceItem());
        return;
    }
    // A current device without a row in the list selects nothing.
    if (auto path = rowOfDevice(current->deviceID))
        host_.selectInList(*path, true);
}

// Uses full equality, so an item that only shares its category with a listed one is not found. The
// first match in list order wins, and row -1 marks a section.
std::optional<OutlineIndexPath> SwitchDeviceHistory::indexPath(const SwitchDeviceItemData& item) const {
    for (size_t s = 0; s < categoryModels.size(); ++s) {
        const auto& section = categoryModels[s];
        if (!section)
            continue;
        if (*section == item)
            return OutlineIndexPath{int64_t(s), -1};
        for (size_t r = 0; r < section->childrens.size(); ++r)
            if (section->childrens[r] && *section->childrens[r] == item)
                return OutlineIndexPath{int64_t(s), int64_t(r)};
    }
    return std::nullopt;
}

std::optional<OutlineIndexPath> SwitchDeviceHistory::rowOfDevice(const std::string& deviceID) const {
    for (size_t s = 0; s < categoryModels.size(); ++s) {
        const auto& section = categoryModels[s];
        if (!section)
            continue;
        for (size_t r = 0; r < section->childrens.size(); ++r) {
            const auto& row = section->childrens[r];
            if (row && row->category == SwitchDeviceItemRootType::oneDevice && row->device &&
                row->device->deviceID == deviceID)
                return OutlineIndexPath{int64_t(s), int64_t(r)};
        }
    }
    return std::nullopt;
}

bool SwitchDeviceHistory::isExpandOf(int64_t section) {
    // Inserts true only when the section has no stored state, so sections count as expanded until
    // a click stores something else.
    return outlineSectionExpandStateMap_.try_emplace(section, true).first->second;
}

bool SwitchDeviceHistory::isSectionSelected(int64_t section) const {
    return matchesLast(itemAt({section, -1}));
}

bool SwitchDeviceHistory::isRowSelected(OutlineIndexPath path) const {
    return path.row >= 0 && matchesLast(itemAt(path));
}

// Agrees with `didSelectSection`: a section with children opens or folds on a click, and only one
// without children can become the choice.
bool SwitchDeviceHistory::sectionShouldBeSelected(int64_t section) const {
    const auto item = itemAt({section, -1});
    return item && item->childrens.empty();
}

// The item must not be null; both callers check it. The choice is stored before the page is shown,
// so selection queries made meanwhile see the new one. The buttons come last because they depend
// on the recorded history.
void SwitchDeviceHistory::choose(const SwitchDeviceItemPtr& item) {
    lastSelectedData_ = item;
    if (host_.hasDelegate())
        host_.showPage(*item);
    recordClickHistory(item);
    updateHistoryButtons();
}

void SwitchDeviceHistory::didSelectSection(int64_t section) {
    const auto item = itemAt({section, -1});
    if (!item)
        return;
    if (!item->childrens.empty()) {
        const auto stored = outlineSectionExpandStateMap_.find(section);
        // A stored state is flipped, true to false and back; a section with nothing stored becomes
        // expanded.
        const bool expanded = stored == outlineSectionExpandStateMap_.end() ? true : !stored->second;
        outlineSectionExpandStateMap_[section] = expanded;
        host_.setSectionExpanded(section, expanded);
        return;
    }
    // Every click counts, also on the section that already is the choice.
    choose(item);
}

void SwitchDeviceHistory::didSelectRow(OutlineIndexPath path) {
    const auto item = itemAt(path);
    if (!item || path.row < 0)
        return;
    // Selecting the chosen row again neither reloads its page nor adds a history entry, unlike a
    // childless section.
    if (lastSelectedData_ && *item == *lastSelectedData_)
        return;
    choose(item);
}
