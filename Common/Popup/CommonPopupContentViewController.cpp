#include "Common/Popup/CommonPopupContentViewController.h"

#include "Common/Popup/CommonDialogView.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupView.h"
#include "Common/Popup/NoActionView.h"

CommonPopupContentViewController::CommonPopupContentViewController(const std::shared_ptr<CommonPopupInput>& input)
    : input(input), containerView_(new NoActionView) {}

void CommonPopupContentViewController::loadView() {
    auto* root = new NoActionView;
    root->setLayerBackgroundColor(QColor(Qt::transparent));
    setView(root);
}

void CommonPopupContentViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    if (delegate)
        delegate->contentDidAppear();
}

void CommonPopupContentViewController::viewWillLayout() {
    if (body_)
        body_->setGeometry(view()->rect());
}

void CommonPopupContentViewController::layoutContent() {
    const auto described = input.lock();
    if (!described)
        return;
    BaseView* body = nullptr;
    NoActionView* container = nullptr;
    if (described->type == CommonPopupType::useDialog) {
        auto* dialog = new CommonDialogView(described);
        container = dialog->containerView();
        body = dialog;
    } else {
        auto* custom = new CommonPopupView(described);
        container = custom->containerView();
        body = custom;
    }
    if (containerView_ && !containerView_->parentWidget())
        delete containerView_.data();
    containerView_ = container;
    body_ = body;
    body->setParent(view());
    body->setGeometry(view()->rect());
    body->show();
}
