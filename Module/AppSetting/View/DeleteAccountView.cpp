#include "Module/AppSetting/View/DeleteAccountView.h"

#include "Module/AppSetting/View/DeleteAccountStep1View.h"
#include "Module/AppSetting/View/DeleteAccountStep2View.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"

#include <QVBoxLayout>

DeleteAccountView::DeleteAccountView(std::shared_ptr<DeleteAccountViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setObjectName("DeleteAccountView");
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#DeleteAccountView{background:white;border-radius:8px;}");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DeleteAccountViewModel* model = viewModel_.get();
    step1_ = new DeleteAccountStep1View([model] { model->currentStep = DeleteAccountStep::step2; },
                                        [model] { model->onDismiss(); }, this);
    step2_ = new DeleteAccountStep2View(*model, this);
    layout->addWidget(step1_);
    layout->addWidget(step2_);

    std::weak_ptr<bool> alive = alive_;
    const auto redraw = [this, alive](const auto&) {
        if (alive.lock())
            showCurrentStep();
    };
    model->currentStep.addObserver(redraw);
    model->verificationCode.addObserver(redraw);
    model->hasConfirmedInformation.addObserver(redraw);
    model->countdownSeconds.addObserver(redraw);
    model->isCountingDown.addObserver(redraw);
    model->isDeleting.addObserver(redraw);
    showCurrentStep();
}

DeleteAccountView::~DeleteAccountView() = default;

void DeleteAccountView::showCurrentStep() {
    const bool first = viewModel_->currentStep.value() == DeleteAccountStep::step1;
    if (first && !step1_->isVisibleTo(this))
        step1_->reset();
    step2_->setVisible(!first);
    step1_->setVisible(first);
    if (!first)
        step2_->refresh();
}
