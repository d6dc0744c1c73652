#include "Module/DeviceManage/View/DeviceManageView.h"

#include "Module/DeviceManage/View/DeviceManageBottomActionView.h"
#include "Module/DeviceManage/View/DeviceManageDetailView.h"
#include "Module/DeviceManage/View/DeviceManageIntroduceView.h"
#include "Module/DeviceManage/View/DeviceManageListView.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

DeviceManageView::DeviceManageView(QWidget* parent) : BaseView(parent) {
    setObjectName("deviceManageView");
    setLayerBackgroundColor(Colors::B500.color());
    listView_ = new DeviceManageListView(this);
    introduceView_ = new DeviceManageIntroduceView(this);
    detailView_ = new DeviceManageDetailView(this);
    actionView_ = new DeviceManageBottomActionView(this);
    updateLayout(true, true);
}

void DeviceManageView::updateLayout(bool showDetail, bool hideAction) {
    if (showDetail) {
        introduceView_->hide();
        detailView_->show();
        actionShown_ = !hideAction;
        actionView_->setVisible(actionShown_);
        actionView_->deleteButton()->setVisible(actionShown_);
    } else {
        introduceView_->show();
        detailView_->hide();
        actionView_->hide();
    }
    layoutSubviews();
    listView_->reloadData();
}

void DeviceManageView::layoutSubviews() {
    const int list = DeviceManageListView::kWidth;
    listView_->setGeometry(0, 0, list, height());
    introduceView_->setGeometry(list + 20, 0, std::max(0, width() - list - 40), std::max(0, height() - 30));
    const int action = actionShown_ ? 48 : 0;
    detailView_->setGeometry(list, 0, std::max(0, width() - list), std::max(0, height() - action));
    actionView_->setGeometry(list, height() - action, std::max(0, width() - list), action);
}
