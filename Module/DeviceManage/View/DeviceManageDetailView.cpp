#include "Module/DeviceManage/View/DeviceManageDetailView.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Extension/AppFont.h"
#include "Module/DeviceInfo/DeviceInfoRowLayout.h"
#include "Module/DeviceManage/DeviceManageProtocol.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QTextLayout>

namespace {

namespace L = DeviceManageDetailLayout;

CustomLabel* label(QWidget* parent, const char* colour, const std::string& text) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(appFont(13));
    made->setTextColor(ColorAsset::named(colour).color());
    made->setStringValue(QString::fromStdString(text));
    return made;
}

} // namespace

DeviceManageDetailCell::DeviceManageDetailCell(QWidget* parent) : BaseView(parent) {
    infoTitle_ = label(this, "color-device-manage-detail-title", Localizable::Home::Computer::name());
    detailTitle_ = label(this, "color-device-manage-detail-info", Localizable::Home::Computer::info());
    detailTitle_->setMaximumNumberOfLines(0);
    detailTitle_->setLineBreakMode(Ruvane::LineBreakMode::wordWrapping);
    using State = Ruvane::MacButton::State;
    editButton_ = new Ruvane::MacButton(this);
    editButton_->setObjectName("deviceManageEdit");
    const std::pair<State, const char*> states[] = {{State::normal, "device_manage_edit_normal"},
                                                    {State::hover, "device_manage_edit_hover"},
                                                    {State::active, "device_manage_edit_click"},
                                                    {State::disable, "device_manage_edit_disable"}};
    for (const auto& [state, image] : states)
        editButton_->setBackgroundImage(assetImage(image), state, 1);
    editButton_->addTarget(this, [this](Ruvane::MacButton&) {
        if (isClickEdit)
            isClickEdit();
    });
    editButton_->hide();
}

double DeviceManageDetailCell::measure(const std::string& text, double width) {
    if (text.empty() || width <= 0)
        return 0;
    const QFontMetricsF metrics(appFont(13));
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, QString::fromStdString(text)).height();
}

L::Rect DeviceManageDetailCell::lastCharacterRect(const std::string& text, double width) {
    if (text.empty())
        return {};
    const QString value = QString::fromStdString(text);
    QTextLayout layout(value, appFont(13));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    const int last = int(value.size()) - (value.size() >= 2 && value.back().isLowSurrogate() ? 2 : 1);
    const QTextLine line = layout.lineForTextPosition(last);
    if (!line.isValid())
        return {};
    const double x = line.cursorToX(last);
    const double next = line.cursorToX(int(value.size()));
    return {x, line.y(), std::max(0.0, next - x), line.height()};
}

void DeviceManageDetailCell::update(const std::vector<std::string>& data, bool canEdit, double width) {
    if (data.size() < 2)
        return;
    infoTitle_->setStringValue(QString::fromStdString(data.front()));
    editButton_->setVisible(data.front() == Localizable::Home::Computer::name());
    editButton_->setEnabled(canEdit);
    detailTitle_->setStringValue(QString::fromStdString(DeviceInfoRowLayout::trimmedValue(data.back())));
    infoTitle_->setGeometry(2, 17, int(L::kLabelColumn) - 4, 18);
    const double valueHeight = std::max(18.0, measure(data.back(), width));
    detailTitle_->setGeometry(int(L::kLabelColumn), 17, int(std::max(0.0, width)), int(std::ceil(valueHeight)));
    const auto at = L::editButtonOffset(lastCharacterRect(data.back(), width));
    editButton_->setGeometry(int(L::kLabelColumn + at.x), int(17 + at.y), 20, 20);
}

DeviceManageDetailView::DeviceManageDetailView(QWidget* parent) : BaseView(parent) {
    setObjectName("deviceManageDetail");
    topView_ = new BaseView(this);
    topView_->setLayerBackgroundColor(Colors::B500.color());
    topTitle_ = new CustomLabel(topView_);
    topTitle_->setTextFont(appFont(20));
    topTitle_->setTextColor(Colors::color_device_manage_title.color());
    topTitle_->setMaximumNumberOfLines(1);
    topTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    topTitle_->setStringValue(QString::fromStdString(Localizable::Home::Computer::name()));
    topLine_ = new BaseView(topView_);
    topLine_->setLayerBackgroundColor(Colors::color_device_manage_detail_line.color());
    scrollContainerView_ = new NoScrollerScrollView(this);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    scrollContainerView_->setStyleSheet("background: transparent;");
    tableView_ = new QWidget;
    scrollContainerView_->setWidget(tableView_);
    setLayerBackgroundColor(Colors::B500.color());
}

void DeviceManageDetailView::reload(const std::shared_ptr<DeviceManageListViewModel>& viewModel) {
    viewModel_ = viewModel;
    const auto selected = viewModel ? viewModel->selectedDevice() : nullptr;
    if (selected) {
        const QFontMetricsF font(appFont(20));
        const auto width = [&](const std::string& text) {
            return font.horizontalAdvance(QString::fromStdString(text));
        };
        topTitle_->setStringValue(QString::fromStdString(L::fitTitle(selected->alias, width)));
    } else {
        topTitle_->setStringValue(QString::fromStdString(Localizable::Home::Computer::name()));
    }
    if (viewModel && viewModel->detailModel)
        reloadTable();
}

void DeviceManageDetailView::reloadTable() {
    auto model = viewModel_.lock();
    const auto& rows = model ? model->detailModel : std::nullopt;
    const size_t count = rows ? rows->size() : 0;
    while (rows_.size() < count)
        rows_.push_back(new DeviceManageDetailCell(tableView_));
    const double scrollWidth = scrollContainerView_->viewport()->width();
    shown_.clear();
    int y = 0;
    QPointer<DeviceManageDetailView> weak(this);
    for (size_t r = 0; r < rows_.size(); ++r) {
        auto* row = rows_[r];
        if (r >= count) {
            row->hide();
            continue;
        }
        const auto& cell = (*rows)[r];
        if (cell.detailData)
            row->update(*cell.detailData, cell.editCanEdit, scrollWidth - L::kLabelColumn);
        row->isClickEdit = [weak] {
            auto list = weak ? weak->viewModel_.lock() : nullptr;
            auto page = list ? list->delegate.lock() : nullptr;
            if (page && list->selectedDevice())
                page->editDeviceName();
        };
        const int height = int(std::ceil(L::tableRowHeight(rows, r, scrollWidth, &DeviceManageDetailCell::measure)));
        row->setGeometry(0, y, int(scrollWidth), height);
        row->setVisible(height > 0);
        if (height > 0)
            shown_.push_back(row);
        y += height;
    }
    tableView_->resize(int(scrollWidth), y);
}

void DeviceManageDetailView::layoutSubviews() {
    topView_->setGeometry(0, 0, width(), 56);
    topTitle_->setGeometry(20, 28 - 14, std::max(0, width() - 40), 28);
    topLine_->setGeometry(0, 55, width(), 1);
    scrollContainerView_->setGeometry(20, 56, std::max(0, width() - 40), std::max(0, height() - 56));
    reloadTable();
}
