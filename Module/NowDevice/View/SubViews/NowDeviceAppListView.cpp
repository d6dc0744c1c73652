#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListEmptyView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QAbstractScrollArea>
#include <QPointer>

using Model = NowDeviceAppListModel;
using ButtonState = Ruvane::MacButton::State;

namespace {

constexpr int kSideMargin = 40;
constexpr int kBottomMargin = 10;
constexpr int kEmptyTop = 16;
constexpr int kEmptyHeight = 160;

} // namespace

NowDeviceAppListView::NowDeviceAppListView(QWidget* parent) : BaseView(parent) {
    contentView_ = new BaseView(this);
    quickStartLabel_ = new CustomLabel(contentView_);
    quickStartLabel_->setTextFont(appFont(15, QFont::Medium));
    quickStartLabel_->setTextColor(nowDeviceColor(Model::titleColor(false)));
    quickStartLabel_->setStringValue(QString::fromStdString(Localizable::NowDevice::Quick::start()));

    appManagerButton_ = new Ruvane::MacButton(contentView_);
    appManagerButton_->setButtonFont(appFont(12));
    appManagerButton_->setTitle(QString::fromStdString(Localizable::NowDevice::Quick::manager()), ButtonState::normal);
    const auto imageLeft = Ruvane::ImagePosition::imageLeft;
    appManagerButton_->setImage(assetImage(QStringLiteral("icon_device_app_manager_normal")), ButtonState::normal,
                                imageLeft);
    appManagerButton_->setImage(assetImage(QStringLiteral("icon_device_app_manager_hover")), ButtonState::hover,
                                imageLeft);
    appManagerButton_->setImage(assetImage(QStringLiteral("icon_device_app_manager_press")), ButtonState::active,
                                imageLeft);
    appManagerButton_->setImage(assetImage(QStringLiteral("icon_device_app_manager_disable")), ButtonState::disable,
                                imageLeft);
    appManagerButton_->setTitleColor(nowDeviceColor("Brand_Brand1"), ButtonState::normal);
    appManagerButton_->setTitleColor(nowDeviceColor("Brand_Brand1_80"), ButtonState::hover);
    appManagerButton_->setTitleColor(nowDeviceColor("Brand_Brand2"), ButtonState::active);
    appManagerButton_->setTitleColor(nowDeviceColor("Brand_Brand1_60"), ButtonState::disable);
    appManagerButton_->addTarget(this, &NowDeviceAppListView::openAppManager);
    appManagerButton_->hide();

    emptyView_ = new NowDeviceAppListEmptyView(contentView_);
    QPointer<NowDeviceAppListView> weak(this);
    emptyView_->clickAddCallBack = [weak] {
        if (!weak)
            return;
        if (auto receiver = weak->delegate.lock())
            receiver->showAddAppAlert();
    };
    collectionView_ = new QWidget(contentView_);
}

NowDeviceAppStartSubCell* NowDeviceAppListView::cell(int index) const {
    return index >= 0 && index < numberOfItems() ? cells_[size_t(index)] : nullptr;
}

void NowDeviceAppListView::update(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps, bool isOffline) {
    apps_ = apps;
    dataSource_ = Model::dataSource(apps);
    isOffline_ = isOffline;
    const bool empty = apps.empty();
    emptyView_->setVisible(empty);
    collectionView_->setVisible(!empty);
    appManagerButton_->setVisible(!empty);
    if (empty) {
        emptyView_->isOffline = isOffline;
        emptyView_->refresh();
    }
    quickStartLabel_->setTextColor(nowDeviceColor(Model::titleColor(isOffline)));
    appManagerButton_->setEnabled(!isOffline);
    reloadData();
    updateGeometry();
    if (parentWidget())
        if (auto* superview = dynamic_cast<Ruvane::View*>(parentWidget()))
            superview->layoutSubtreeIfNeeded();
}

void NowDeviceAppListView::reloadData() {
    // A tile may be the one whose click led here: it goes once its event is over.
    while (cells_.size() > dataSource_.size()) {
        cells_.back()->hide();
        cells_.back()->deleteLater();
        cells_.pop_back();
    }
    while (cells_.size() < dataSource_.size())
        cells_.push_back(new NowDeviceAppStartSubCell(collectionView_));
    QPointer<NowDeviceAppListView> weak(this);
    for (size_t index = 0; index < dataSource_.size(); ++index) {
        auto* tile = cells_[index];
        tile->configure(dataSource_[index], isOffline_);
        tile->startApp = [weak](const LaunchAppInfo& info) {
            if (!weak)
                return;
            if (auto receiver = weak->delegate.lock())
                receiver->quickLaunch(info);
        };
        tile->show();
    }
    layoutSubviews();
}

void NowDeviceAppListView::openAppManager() {
    if (auto receiver = delegate.lock())
        receiver->showAppManagePage(apps_);
}

double NowDeviceAppListView::titleBarHeight() const {
    // The window's title area lies above the page's scroll area, so the page's top in the window is its height:
    // with it taken off the minimum, a short list fills the window without scrolling.
    for (const QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(ancestor))
            return area->window() == area ? 0 : area->mapTo(area->window(), QPoint(0, 0)).y();
    }
    return parentWidget() ? 0 : Model::kTitleBarOutsideWindow;
}

QSize NowDeviceAppListView::sizeHint() const {
    return {width(), int(Model::intrinsicHeight(dataSource_.size(), titleBarHeight()))};
}

void NowDeviceAppListView::layoutSubviews() {
    contentView_->setGeometry(kSideMargin, 0, std::max(0, width() - 2 * kSideMargin),
                              std::max(0, height() - kBottomMargin));
    const int w = contentView_->width();
    const QSize title = quickStartLabel_->sizeHint();
    quickStartLabel_->setGeometry(0, 0, title.width(), title.height());
    const int buttonWidth = std::min(150, appManagerButton_->sizeHint().width());
    appManagerButton_->setGeometry(w - buttonWidth, (title.height() - 20) / 2, buttonWidth, 20);
    emptyView_->setGeometry(0, title.height() + kEmptyTop, w, kEmptyHeight);
    collectionView_->setGeometry(0, title.height(), w, std::max(0, contentView_->height() - title.height()));
    for (size_t index = 0; index < cells_.size(); ++index) {
        const auto [x, y] = Model::itemOrigin(index, w);
        cells_[index]->setGeometry(int(x), int(y), int(Model::kItemWidth), int(Model::kItemHeight));
    }
}
