/*
 * Decides whether the new-version alert may appear and wires its buttons to the controller.
 * checkNewFeature gets the content, showHomeAlert builds the popup into homeAlertPopup_, and
 * closeHomeAlert starts the dismissal that later releases that field.
 */
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Module/Home/View/NewFeatureUpdateAlartView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

// Called on each appearance and again when the online parameters change, so it must be harmless to
// repeat: a hidden page or an alert still held stops it.
void HomeTabViewController::checkNewFeature() {
    const auto info = bussinessViewModel_.popUpInfoToShow();
    if (info && isShowing_ && !homeAlertPopup_)
        showHomeAlert(*info);
}

void HomeTabViewController::showHomeAlert(const VersionPopUpInfo& info) {
    auto* alert = new NewFeatureUpdateAlartView();
    alert->setFixedSize(NewFeatureUpdateAlartView::kWidth, NewFeatureUpdateAlartView::kHeight);
    // Without a link the button text is withheld too, even if the record has one.
    const bool hasLink = info.introLink && !info.introLink->empty();
    alert->configure(info.imgeUrl, info.title, info.description, Localizable::Alert::UpdateNotice::knew(),
                     hasLink ? info.btnText : std::nullopt);

    auto input = std::make_shared<CommonPopupInput>();
    input->customView = alert;
    input->background = Colors::color_device_manage_popup_bg.color();
    homeAlertPopup_ = std::make_shared<CommonPopup>(input);

    const std::weak_ptr<HomeTabViewController> weak =
        std::static_pointer_cast<HomeTabViewController>(shared_from_this());
    // The link is copied because info is only a reference and may be gone by the time of the
    // click.
    alert->didClickActionButton = [weak, link = info.introLink] {
        auto self = weak.lock();
        // Only an https address is handed to the browser; anything else counts as no link at all.
        const auto openable = HomeBussinessViewModel::openableIntroLink(link);
        if (!self || !openable)
            return;
        if (self->parts_.openURL)
            self->parts_.openURL(*openable);
        StatisticsEvent::report("click_home_popup_more");
    };
    alert->didClickCancelButton = [weak] {
        StatisticsEvent::report("click_home_popup_got");
        if (auto self = weak.lock())
            self->closeHomeAlert();
    };
    alert->didClickCloseButton = [weak] {
        if (auto self = weak.lock())
            self->closeHomeAlert();
    };
    // The accessor returns the address of the field, so the release acts on the controller's own
    // pointer, or on nothing once the controller is gone.
    homeAlertPopup_->dismissFinishCallBack =
        CommonPopup::releaseWhenDismissed(homeAlertPopup_, [weak]() -> std::shared_ptr<CommonPopup>* {
            auto self = weak.lock();
            return self ? &self->homeAlertPopup_ : nullptr;
        });
    homeAlertPopup_->show(*this);
    // Stored on showing, so it does not matter which button ends the alert.
    HomeBussinessViewModel::storeShownVersion();
}

// The field is not cleared here; the dismiss callback does that.
void HomeTabViewController::closeHomeAlert() {
    if (homeAlertPopup_)
        homeAlertPopup_->hide();
}
