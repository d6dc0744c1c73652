#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"

#include "Common/UI/BaseView.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

namespace {

std::function<void(const std::string&)>& linkOpener() {
    static std::function<void(const std::string&)> opener = [](const std::string& link) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(link)));
    };
    return opener;
}

} // namespace

void VersionUpdateMessageViewController::setLinkOpener(std::function<void(const std::string&)> opener) {
    linkOpener() = std::move(opener);
}

// The alert is made with the controller, so the manager can fill it before the sheet is shown.
VersionUpdateMessageViewController::VersionUpdateMessageViewController()
    : alertView_(new VersionUpdateMessageAlertView()) {}

VersionUpdateMessageViewController::~VersionUpdateMessageViewController() {
    // Never shown: the alert has no page to go with.
    if (alertView_ && !alertView_->parent())
        delete alertView_.data();
}

void VersionUpdateMessageViewController::loadView() {
    auto* root = new BaseView();
    auto* pin = new QVBoxLayout(root);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(alertView_);
    root->resize(alertView_->size());
    setView(root);
}

void VersionUpdateMessageViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    alertView_->didClickActionButton = [](const std::string& link) {
        if (const auto& open = linkOpener())
            open(link);
    };
    const std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto dismiss = [weak] {
        if (auto self = weak.lock())
            if (auto* presenting = self->presentingViewController())
                presenting->dismissViewController(self.get());
    };
    alertView_->didClickCancelButton = dismiss;
    alertView_->didClickCloseButton = dismiss;
}
