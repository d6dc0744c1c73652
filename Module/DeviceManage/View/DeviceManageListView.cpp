#include "Module/DeviceManage/View/DeviceManageListView.h"

#include "Common/Common/AppInfo.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Common/UI/SpinningButton.h"
#include "Extension/AppFont.h"
#include "Module/DeviceManage/DeviceManageProtocol.h"
#include "Module/DeviceManage/View/DeviceManageListRows.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>

namespace {

template <class Button> Button* iconButton(QWidget* parent, const QString& name, const char* objectName) {
    using State = Ruvane::MacButton::State;
    auto* button = new Button(parent);
    button->setObjectName(objectName);
    button->setImage(assetImage(name + "_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage(name + "_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage(name + "_click"), State::active, Ruvane::ImagePosition::imageOnly);
    return button;
}

} // namespace

DeviceManageListView::DeviceManageListView(QWidget* parent) : BaseView(parent) {
    setObjectName("deviceManageList");
    const QColor background = Colors::color_device_manage_list_bg.color();
    setLayerBackgroundColor(background);
    topBar_ = new CommonPopTopBar(this);
    topBar_->title()->setStringValue("");
    topBar_->bottomLine()->hide();
    topBar_->setLayerBackgroundColor(background);
    topBar_->delegate = this;
    topTitleView_ = new BaseView(this);
    topTitleView_->setLayerBackgroundColor(background);
    topTitle_ = new MyLabel(topTitleView_);
    topTitle_->setTextFont(appFont(14, QFont::Medium));
    topTitle_->setTextColor(Colors::color_device_manage_title.color());
    topTitle_->setStringValue(QString::fromStdString(Localizable::Setting::Menu::deviceManage()));
    if (!AppInfo::isOversea()) {
        infoIcon_ = iconButton<Ruvane::MacButton>(topTitleView_, "device_manage_info", "deviceManageInfo");
        infoIcon_->addTarget(this, [this](Ruvane::MacButton&) { infoAction(); });
    }
    reloadIcon_ = iconButton<SpinningButton>(topTitleView_, "device_manage_reload", "deviceManageReload");
    reloadIcon_->addTarget(this, [this](Ruvane::MacButton&) { reloadAction(); });
    scrollContainerView_ = new NoScrollerScrollView(this);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    scrollContainerView_->setStyleSheet("background: transparent;");
    tableView_ = new QWidget;
    scrollContainerView_->setWidget(tableView_);
    rightLine_ = new BaseView(this);
    rightLine_->setLayerBackgroundColor(Colors::color_device_manage_list_line.color());
}

void DeviceManageListView::layoutSubviews() {
    topBar_->setGeometry(0, 0, width(), 32);
    topTitleView_->setGeometry(0, 32, width(), 48);
    const int titleWidth = QFontMetrics(appFont(14, QFont::Medium)).horizontalAdvance(topTitle_->stringValue()) + 4;
    topTitle_->setGeometry(20, 14, titleWidth, 20);
    if (infoIcon_) {
        const QSize size = assetImage("device_manage_info_normal").deviceIndependentSize().toSize();
        infoIcon_->setGeometry(20 + titleWidth + 4, 24 - size.height() / 2, size.width(), size.height());
    }
    const QSize reload = assetImage("device_manage_reload_normal").deviceIndependentSize().toSize();
    reloadIcon_->setGeometry(width() - 16 - reload.width(), 24 - reload.height() / 2, reload.width(), reload.height());
    scrollContainerView_->setGeometry(0, 80, width(), std::max(0, height() - 80));
    rightLine_->setGeometry(width() - 1, 0, 1, height());
    reloadData();
}

void DeviceManageListView::reloadData() {
    auto model = viewModel.lock();
    const auto* rows = model && model->listModel ? &*model->listModel : nullptr;
    size_t headers = 0;
    size_t cells = 0;
    shown_.clear();
    int y = 0;
    const int width = scrollContainerView_->viewport()->width();
    for (size_t r = 0; rows && r < rows->size(); ++r) {
        const auto& row = (*rows)[r];
        QWidget* view = nullptr;
        int height = 0;
        if (row->isHeader) {
            if (headers == headers_.size())
                headers_.push_back(new DeviceManageListHeader(tableView_));
            auto* header = static_cast<DeviceManageListHeader*>(headers_[headers++]);
            header->update(*row);
            view = header;
            height = 28;
        } else {
            if (cells == cells_.size())
                cells_.push_back(new DeviceManageListCell(tableView_));
            auto* cell = static_cast<DeviceManageListCell*>(cells_[cells++]);
            view = cell;
            height = 36;
            cell->setGeometry(0, y, width, height);
            cell->update(row);
        }
        view->setGeometry(0, y, width, height);
        view->show();
        shown_.push_back(view);
        y += height;
    }
    for (size_t i = headers; i < headers_.size(); ++i)
        headers_[i]->hide();
    for (size_t i = cells; i < cells_.size(); ++i)
        cells_[i]->hide();
    // The list ends 8 points above the column's bottom.
    tableView_->resize(width, y + 8);
}

std::vector<QWidget*> DeviceManageListView::rows() const {
    return shown_;
}

void DeviceManageListView::infoAction() {
    auto model = viewModel.lock();
    if (auto page = model ? model->delegate.lock() : nullptr)
        page->showIntroduction();
}

void DeviceManageListView::reloadAction() {
    reloadIcon_->spinOnce();
    auto model = viewModel.lock();
    if (auto page = model ? model->delegate.lock() : nullptr)
        page->reloadDeviceList();
}

void DeviceManageListView::popTopBarDidClickClose() {
    CommonPopup::closeEnclosing(parentWidget() ? parentWidget() : this);
}
