/*
 * Declares the widget side of a paged alert whose index rules live in a separate
 * VersionUpdateMessagePaging value. setInfos supplies the records, the click methods stand for the
 * buttons, and the three callbacks carry choices out to whoever shows the alert.
 */
#pragma once

#include "Common/UI/BaseView.h"
#include "Module/Home/View/VersionUpdateMessagePaging.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CustomPageControl;
namespace Ruvane {
class MacButton;
}
class QScrollArea;
class VersionUpdateMessagePageView;

// The paged alert of new features: one page per record, arrows, page dots, the page's own action button and a
// dismiss button.
class VersionUpdateMessageAlertView final : public BaseView {
public:
    explicit VersionUpdateMessageAlertView(QWidget* parent = nullptr);

    // These callbacks start empty, and calling an empty std::function throws, so each needs a
    // target or a check before the call.
    std::function<void(const std::string& link)> didClickActionButton;
    std::function<void()> didClickCancelButton;
    std::function<void()> didClickCloseButton;

    void setInfos(const std::vector<VersionUpdateMessagePopUpInfo>& infos);
    void scrollToPage(int page);

    void clickPrevButton();
    void clickNextButton();
    void clickActionButton();
    void clickCancelButton();
    void clickCloseButton();

    // Valid pages run from 0 to count() - 1. Before any records are set the paging is empty, so
    // its wrap gives 0 and it shows no dots.
    [[nodiscard]] const VersionUpdateMessagePaging& paging() const { return paging_; }
    [[nodiscard]] CustomPageControl& pageControl() const { return *pageControl_; }
    [[nodiscard]] Ruvane::MacButton& previewButton() const { return *previewButton_; }
    [[nodiscard]] Ruvane::MacButton& nextButton() const { return *nextButton_; }
    [[nodiscard]] Ruvane::MacButton& actionButton() const { return *actionButton_; }
    [[nodiscard]] Ruvane::MacButton& cancelButton() const { return *cancelButton_; }
    [[nodiscard]] int scrollOffset() const;
    // These are plain pointers, so holding a copy of the list does not keep a page alive.
    [[nodiscard]] const std::vector<VersionUpdateMessagePageView*>& pages() const { return pages_; }

protected:
    void layoutSubviews() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeButtons();
    void loadPicture(VersionUpdateMessagePageView* page, const std::string& address);

    VersionUpdateMessagePaging paging_;
    QScrollArea* mainView_;
    Ruvane::MacButton* previewButton_;
    Ruvane::MacButton* nextButton_;
    Ruvane::MacButton* actionButton_;
    Ruvane::MacButton* cancelButton_;
    CustomPageControl* pageControl_;
    std::vector<VersionUpdateMessagePageView*> pages_;
};
