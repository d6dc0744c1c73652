#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"

#include "Common/Tools/MyToast.h"
#include "Common/UI/AutoHideShadowLine.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SwitchDevice/View/HomeConnectionFailNoticeView.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Ruvane/Animation.h"

namespace {

constexpr int kSideInset = 8;
constexpr int kNoticeGap = 8;

} // namespace

SwitchDeviceViewController::SwitchDeviceViewController() = default;

SwitchDeviceViewController::~SwitchDeviceViewController() {
    if (slide_)
        slide_->cancel();
}

void SwitchDeviceViewController::loadView() {
    auto* root = new LayoutCallbackView();
    // No vibrancy here: the sidebar's plain colour.
    root->setLayerBackgroundColor(QColor(0xF4, 0xF5, 0xF7));
    root->onLayout = [this] { layoutContainer(shownFraction_); };
    setView(root);
}

void SwitchDeviceViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    setupViews();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    switchDeviceModel_.dataFinishHandler = [weak] {
        if (auto self = std::dynamic_pointer_cast<SwitchDeviceViewController>(weak.lock()))
            self->refreshSidebar();
    };
    switchDeviceView_->setCategoryModels(switchDeviceModel_.buildCategoryModels());
    switchDeviceView_->outlineView()->reloadData();
    switchDeviceView_->history().pruneHistory();
    SpiltHomeDeviceData::shared().refetchRemoteDeviceList(true);
}

void SwitchDeviceViewController::setupViews() {
    QWidget* root = view();
    containerView_ = new QWidget(root);
    containerView_->setObjectName("switchDeviceContainer");
    switchDeviceView_ = new SwitchDeviceView(containerView_);
    switchDeviceView_->delegate = delegate();
    topLine_ = new AutoHideShadowLine(root);
    topLine_->scrollView = switchDeviceView_->outlineView();
    topLine_->observeBoundsChanges();
    layoutContainer(0);
}

HomeConnectionFailNoticeView* SwitchDeviceViewController::connectionView() {
    if (!connectionView_ && containerView_) {
        connectionView_ = new HomeConnectionFailNoticeView(containerView_);
        connectionView_->setObjectName("homeConnectionFailNotice");
        connectionView_->resize(containerView_->width(), HomeConnectionFailNoticeView::height);
        std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
        connectionView_->retryClickCallBack = [weak] {
            if (auto self = std::dynamic_pointer_cast<SwitchDeviceViewController>(weak.lock()))
                self->notice_.clickRetry();
        };
        connectionView_->setVisible(shownFraction_ > 0);
        layoutContainer(shownFraction_);
    }
    return connectionView_;
}

void SwitchDeviceViewController::layoutContainer(double shownFraction) {
    if (!containerView_)
        return;
    QWidget* root = view();
    const int w = root->width() - 2 * kSideInset;
    const int h = std::max(0, root->height() - kTitleAreaHeight);
    containerView_->setGeometry(kSideInset, kTitleAreaHeight, w, h);
    const int noticeHeight = HomeConnectionFailNoticeView::height;
    const int noticeTop = int(-noticeHeight + shownFraction * noticeHeight);
    if (connectionView_)
        connectionView_->setGeometry(0, noticeTop, w, noticeHeight);
    const int listTop = int(shownFraction * (noticeHeight + kNoticeGap));
    switchDeviceView_->setGeometry(0, listTop, w, h - listTop);
    topLine_->setGeometry(0, kTitleAreaHeight + 2, root->width(), 2);
}

void SwitchDeviceViewController::reloadData() {
    SpiltHomeDeviceData::shared().refetchRemoteDeviceList(true);
}

void SwitchDeviceViewController::refreshSidebar() {
    if (!switchDeviceView_)
        return;
    switchDeviceView_->setCategoryModels(switchDeviceModel_.buildCategoryModels());
    switchDeviceView_->outlineView()->reloadData();
    switchDeviceView_->history().pruneHistory();
    myToast().hideLoading();
    switchDeviceView_->history().selectDefaultItem(switchDeviceModel_,
                                                   SpiltHomeDeviceData::shared().currentSelectDevice());
}

void SwitchDeviceViewController::receiveHomeEvent(const SpiltHomeEvent& event) {
    switch (event.code) {
    case SpiltHomeEvent::back:
    case SpiltHomeEvent::forward:
        if (switchDeviceView_)
            switchDeviceView_->history().goHistory(event.code == SpiltHomeEvent::back);
        return;
    case SpiltHomeEvent::selectDevice: {
        const auto* device = std::any_cast<std::shared_ptr<DeviceModel>>(&event.value);
        if (!device || !*device || !switchDeviceView_)
            return;
        if (auto path = switchDeviceView_->history().rowOfDevice((*device)->deviceID))
            switchDeviceView_->outlineView()->select(*path, true);
        return;
    }
    default:
        (void)notice_.receiveHomeEvent(event);
    }
}

void SwitchDeviceViewController::applyState(SpiltHomeConnectionState state) {
    if (auto* notice = connectionView()) {
        notice->state = state;
        notice->applyState();
    }
}

void SwitchDeviceViewController::setNoticeShown(bool shown) {
    if (!connectionView())
        return;
    if (slide_)
        slide_->cancel();
    const double from = shownFraction_;
    const double to = shown ? 1 : 0;
    // Slid out of sight, the notice is hidden too: what runs inside it (the connecting spinner) stops with it.
    if (shown)
        connectionView_->show();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    slide_ = Ruvane::Animation::run(kSlideSeconds, Ruvane::Timing::standard, {[weak, from, to](double progress) {
                                        auto self = std::dynamic_pointer_cast<SwitchDeviceViewController>(weak.lock());
                                        if (!self)
                                            return;
                                        self->shownFraction_ = from + (to - from) * progress;
                                        self->layoutContainer(self->shownFraction_);
                                    }},
                                    [weak, shown] {
                                        auto self = std::dynamic_pointer_cast<SwitchDeviceViewController>(weak.lock());
                                        if (self && !shown && self->connectionView_)
                                            self->connectionView_->hide();
                                    });
}

void SwitchDeviceViewController::setHint(const std::string& text) {
    if (auto* notice = connectionView())
        notice->setHint(QString::fromStdString(text));
}

void SwitchDeviceViewController::setCountDown(int64_t seconds) {
    if (auto* notice = connectionView())
        notice->updateCountDown(seconds);
}

void SwitchDeviceViewController::retryConnection() {
    if (auto home = delegate())
        home->retryHomeConnection();
}
