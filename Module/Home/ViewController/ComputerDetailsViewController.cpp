/*
 * Shows the details of one device in a fixed-size page. loadView builds the view, then viewDidLoad
 * connects it to the view model and starts loading; a result refreshes the table and an error
 * becomes a toast.
 */
#include "Module/Home/ViewController/ComputerDetailsViewController.h"

#include "Common/Tools/MyToast.h"
#include "Module/Home/View/MyConputer/ComputerDetailView.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

ComputerDetailsViewController::ComputerDetailsViewController(std::string deviceId,
                                                             ComputerDetailViewModel::Services services)
    : viewModel_(std::make_shared<ComputerDetailViewModel>(std::move(services))), deviceId_(std::move(deviceId)) {}

void ComputerDetailsViewController::loadView() {
    auto* root = new BaseView();
    root->setFixedSize(kSize);
    root->setLayerBackgroundColor(Colors::B500.color());
    // The details view fills the page, so the page casts the view's shadow.
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.15f);
    root->setShadow(Ruvane::Shadow{shadow, QPointF(0, 4), 50});
    // root owns the details view as its Qt parent, so detailView_ only points at it.
    detailView_ = new ComputerDetailView(root);
    detailView_->setGeometry(0, 0, kSize.width(), kSize.height());
    setView(root);
}

void ComputerDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    detailView_->setDataSource(viewModel_);
    // The view model is held by this controller and stores these handlers, so a strong pointer in
    // them would form a cycle that keeps both alive.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    viewModel_->dataFinishHandler = [weak] {
        if (auto self = std::dynamic_pointer_cast<ComputerDetailsViewController>(weak.lock()))
            self->detailView_->reloadTable();
    };
    viewModel_->errorHandler = [weak](const Error& error) {
        if (auto self = std::dynamic_pointer_cast<ComputerDetailsViewController>(weak.lock()))
            self->myToast().showError(self->view(), error);
    };
    // Loading starts last, so that both handlers are in place whenever the reply arrives.
    viewModel_->reloadData(deviceId_);
}
