#pragma once

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Module/SwitchDevice/SwitchDeviceHistory.h"

#include <QWidget>
#include <memory>

class SpiltHomeBaseDelegate;

// The sidebar's list: the sections and rows the model built, on the kit's outline list. Its selection and history
// rules live in SwitchDeviceHistory; this view answers the list and carries the rules' requests out.
class SwitchDeviceView final : public BaseView,
                               public CustomOutlineScrollViewDataSource,
                               public CustomOutlineScrollViewDelegate,
                               public SwitchDeviceHistory::Host {
public:
    static constexpr double kRowHeight = 36;

    explicit SwitchDeviceView(QWidget* parent = nullptr);
    ~SwitchDeviceView() override;

    [[nodiscard]] CustomOutlineScrollView* outlineView() const { return outlineView_; }
    [[nodiscard]] SwitchDeviceHistory& history() { return history_; }
    std::weak_ptr<SpiltHomeBaseDelegate> delegate;

    void setCategoryModels(std::vector<SwitchDeviceItemPtr> models) { history_.categoryModels = std::move(models); }
    [[nodiscard]] const std::vector<SwitchDeviceItemPtr>& categoryModels() const { return history_.categoryModels; }

    // CustomOutlineScrollViewDataSource.
    std::optional<int64_t> numOfSection(CustomOutlineScrollView&) override;
    std::optional<int64_t> rowOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<double> heightOf(CustomOutlineScrollView&, int64_t) override { return kRowHeight; }
    std::optional<double> heightRowOf(CustomOutlineScrollView&, OutlineIndexPath) override { return kRowHeight; }
    CustomOutlineSectionView* sectionViewOf(CustomOutlineScrollView& list, int64_t section) override;
    std::optional<Ruvane::EdgeInsets> sectionContentInset(CustomOutlineScrollView&, int64_t section) override;
    CustomOutlineCellView* rowCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) override;

    // CustomOutlineScrollViewDelegate.
    std::optional<bool> isExpandOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<bool> isSelectedOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<bool> shouldBeSelectedOf(CustomOutlineScrollView&, int64_t section) override;
    void didSelectSectinViewOf(CustomOutlineScrollView&, int64_t section) override;
    std::optional<bool> isSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) override;
    std::optional<bool> shouldBeSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath) override { return true; }
    void didSelectCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) override;

    // SwitchDeviceHistory::Host.
    [[nodiscard]] bool hasDelegate() const override;
    void showPage(const SwitchDeviceItemData& item) override;
    void setHistoryButtonsDisabled(bool back, bool forward) override;
    void selectInList(OutlineIndexPath path, bool notify) override;
    void setSectionExpanded(int64_t section, bool expanded) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CustomOutlineScrollView* outlineView_ = nullptr;
    SwitchDeviceHistory history_{*this};
};
