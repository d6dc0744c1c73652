#include "Module/Home/View/MyConputer/LocalComputerCellView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/ViewModel/ComputerCellModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QPointer>
#include <algorithm>

namespace {

using State = Ruvane::MacButton::State;

Ruvane::ImageView* imageView(QWidget* parent, const char* name) {
    auto* view = new Ruvane::ImageView(assetImage(name), parent);
    view->resize(view->sizeHint());
    return view;
}

} // namespace

LocalComputerCellView::LocalComputerCellView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(Qt::transparent);
    setupViews();
}

void LocalComputerCellView::setupViews() {
    containerView_ = new BaseView(this);
    containerView_->setCornerRadius(8);
    containerView_->setLayerBackgroundColor(Colors::N600.color());
    localImage_ = imageView(this, "list_icon_local");
    systemLogoImage_ = imageView(containerView_, "list_icon_mac_normal");
    nameLabel_ = new MyLabel(containerView_);
    nameLabel_->setTextFont(appFont(14, QFont::DemiBold));
    nameLabel_->setTextColor(Colors::N200.color());
    nameLabel_->setMaximumNumberOfLines(1);
    nameLabel_->setStringValue(QString::fromStdString(Localizable::HomeView::myComputer()));
    moreButton_ = new Ruvane::MacButton(containerView_);
    moreButton_->setObjectName("localMoreButton");
    moreButton_->setImage(assetImage("list_icon_more_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    moreButton_->setImage(assetImage("list_icon_more_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    moreButton_->setImage(assetImage("list_icon_more_active"), State::active, Ruvane::ImagePosition::imageOnly);
    moreButton_->resize(20, 20);
    moreButton_->addTarget(this, [this](Ruvane::MacButton&) { clickMoreButton(); });
}

QSize LocalComputerCellView::sizeHint() const {
    const int content =
        24 + systemLogoImage_->width() + 12 + nameLabel_->sizeHint().width() + 8 + moreButton_->width() + 14;
    return {std::max(kMinimumWidth, content), kHeight};
}

void LocalComputerCellView::layoutSubviews() {
    containerView_->setGeometry(0, height() - 64, width(), 64);
    localImage_->move(0, 0);
    localImage_->raise();
    const int middle = 32;
    systemLogoImage_->move(24, middle - systemLogoImage_->height() / 2);
    moreButton_->move(width() - 14 - moreButton_->width(), middle - moreButton_->height() / 2);
    const int nameLeft = systemLogoImage_->geometry().right() + 1 + 12;
    const int nameHeight = nameLabel_->heightForWidth(std::max(0, moreButton_->x() - nameLeft));
    nameLabel_->setGeometry(nameLeft, middle - nameHeight / 2, std::max(0, moreButton_->x() - nameLeft), nameHeight);
}

void LocalComputerCellView::bind(const std::shared_ptr<ComputerCellModel>& model) {
    if (!model)
        return;
    const auto show = [this](const std::optional<std::string>& alias) {
        nameLabel_->setStringValue(QString::fromStdString(alias.value_or(std::string())));
        updateGeometry();
        layoutSubviews();
    };
    show(model->alias.value());
    QPointer<LocalComputerCellView> weak(this);
    model->alias.addObserver([weak, show](const std::optional<std::string>& alias) {
        if (weak)
            show(alias);
    });
}

void LocalComputerCellView::updateConnectionState(HomeConnectionState state) {
    systemLogoImage_->setImage(
        assetImage(state == HomeConnectionState::normal ? "list_icon_mac_active" : "list_icon_mac_normal"));
    layoutSubviews();
}

void LocalComputerCellView::clickMoreButton() {
    if (didClickMoreButtonCallBack)
        didClickMoreButtonCallBack(moreButton_);
}
