#include "Module/ApplicationList/ViewController/ApplicationListViewController.h"

#include "Common/Tools/MyToast.h"
#include "Module/ApplicationList/View/ApplicationListView.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"
#include "Ruvane/View.h"

#include <QEvent>
#include <QPointer>

ApplicationListViewController::ApplicationListViewController(std::shared_ptr<ApplicationListViewModel> model)
    : applicationListViewModel_(std::move(model)) {}

ApplicationListViewController::~ApplicationListViewController() {
    // A page that goes with its card (rather than through its close button) must not leave the card believing a
    // list still lies over it.
    if (overCard_)
        HomeDeviceViewKit::shared().hasApplicationList = false;
}

const std::shared_ptr<ApplicationListViewModel>& ApplicationListViewController::applicationListViewModel() {
    if (!applicationListViewModel_)
        applicationListViewModel_ = ApplicationListViewModel::make();
    return applicationListViewModel_;
}

ApplicationListView* ApplicationListViewController::applicationListView() {
    if (!applicationListView_)
        applicationListView_ = new ApplicationListView(view());
    return applicationListView_;
}

void ApplicationListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupView();
    applicationListViewModel()->fetchApplicationList(true);
    bindViewModel();
}

void ApplicationListViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    applicationListView()->focusSearchField();
}

void ApplicationListViewController::setupView() {
    if (auto* page = dynamic_cast<Ruvane::View*>(view()))
        page->setLayerBackgroundColor(Qt::transparent);
    auto* list = applicationListView();
    list->viewModel = applicationListViewModel();
    list->reloadData();
    list->setGeometry(0, int(UIAdaptorQt::titleBarHeight()), view()->width(),
                      std::max(0, view()->height() - int(UIAdaptorQt::titleBarHeight())));
}

void ApplicationListViewController::bindViewModel() {
    QPointer<ApplicationListViewController> weak(this);
    auto& model = *applicationListViewModel();
    model.applicationFinishHandler = [weak] {
        if (weak)
            weak->reloadList();
    };
    model.applicationPinFinishHandler = [weak](bool isPin, bool success) {
        if (!weak || !success || !weak->listIsShown())
            return;
        const std::string text =
            isPin ? Localizable::Home::Device::appPinnedSuccess() : Localizable::Home::Device::cancelAppPinnedSuccess();
        weak->myToast().showToast(QString::fromStdString(text), std::nullopt, weak->view(), true,
                                  ToastLevel::haveIconWithCorrect, 1, 80, true);
    };
    model.dataErrorHandler = [weak](const Error& error) {
        if (weak && weak->listIsShown())
            weak->myToast().showError(weak->view(), error);
    };
    model.applicationPinErrorHandler = [weak](bool, const Error& error) {
        if (weak && weak->listIsShown())
            weak->myToast().showError(weak->view(), error);
    };
    model.applicationViewRemoveHandler = [weak] {
        if (weak)
            weak->removeFromCard();
    };
    model.showReplaceHandler = [weak](const std::shared_ptr<ApplicationItemModel>& application,
                                      const std::vector<std::shared_ptr<ApplicationItemModel>>& pinned) {
        if (weak)
            weak->applicationListView()->showReplaceView(application, pinned);
    };
    model.toast = [weak]() -> MyToast* { return weak ? &weak->myToast() : nullptr; };
}

void ApplicationListViewController::reloadList() {
    auto* list = applicationListView();
    list->viewModel = applicationListViewModel();
    list->reloadData();
}

bool ApplicationListViewController::listIsShown() {
    return applicationListView_ && applicationListView_->parentWidget() == view();
}

void ApplicationListViewController::removeFromCard() {
    overCard_ = false;
    HomeDeviceViewKit::shared().hasApplicationList = false;
    if (auto* card = view()->parentWidget())
        card->removeEventFilter(this);
    view()->hide();
    view()->setParent(nullptr);
    if (auto keep = weak_from_this().lock())
        DispatchQueue::main().async([keep] {});
    removeFromParentViewController();
}

void ApplicationListViewController::placeOver(QWidget* card) {
    overCard_ = true;
    view()->setParent(card);
    view()->setGeometry(card->rect());
    card->installEventFilter(this);
    view()->raise();
    view()->show();
}

bool ApplicationListViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (isViewLoaded() && watched == view()->parentWidget())
            view()->setGeometry(view()->parentWidget()->rect());
        else if (isViewLoaded() && watched == view() && applicationListView_) {
            const int top = int(UIAdaptorQt::titleBarHeight());
            applicationListView_->setGeometry(0, top, view()->width(), std::max(0, view()->height() - top));
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
