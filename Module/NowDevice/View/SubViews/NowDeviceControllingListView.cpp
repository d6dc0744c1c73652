#include "Module/NowDevice/View/SubViews/NowDeviceControllingListView.h"

#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerCategorySectionView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerFooterView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerUserCellView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceGradientView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceMaskedCornersView.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingListModel.h"

#include <QPointer>
#include <QVariant>
#include <algorithm>

namespace {

constexpr const char* kIdentifierProperty = "velkorRowIdentifier";
// Corners of the minimum-y edge of the layer: the list's bottom corners.
constexpr int kBottomCorners = 3;
constexpr int kGradientHeight = 56;

} // namespace

NowDeviceControllingListView::NowDeviceControllingListView(QWidget* parent) : BaseView(parent) {
    auto* content = new NowDeviceMaskedCornersView(this);
    content->setCornerRadiusValue(5);
    content->setCornerMask(kBottomCorners);
    content->setBorderLook(nowDeviceColor("Black_10"), 1);
    contentView_ = content;
    auto* gradient = new NowDeviceGradientView(contentView_);
    QColor wash = hexColor(u"6FCFFF");
    wash.setAlphaF(0.12);
    QColor clear = wash;
    clear.setAlphaF(0);
    // A pale blue wash at the top of the list, fading downwards.
    gradient->setGradient({wash, clear}, QPointF(0.5, 1), QPointF(0.5, 0), {0, 1});
    gradientView_ = gradient;
    tableView_ = new QWidget(contentView_);
}

void NowDeviceControllingListView::setDeviceModel(std::shared_ptr<DeviceModel> device) {
    deviceModel_ = std::move(device);
    participants_ = deviceModel_ ? std::optional(deviceModel_->participantsInfo) : std::nullopt;
    cellModels_ = NowDeviceControllingListModel::cellModels(participants_);
    reloadData();
}

double NowDeviceControllingListView::contentHeight() const {
    return NowDeviceControllingListModel::contentHeight(cellModels_);
}

QWidget* NowDeviceControllingListView::rowView(int row) const {
    return row >= 0 && row < int(rowViews_.size()) ? rowViews_[size_t(row)] : nullptr;
}

void NowDeviceControllingListView::reloadData() {
    std::vector<QWidget*> reusable = std::move(rowViews_);
    rowViews_.clear();
    for (int row = 0; row < numberOfRows(); ++row)
        rowViews_.push_back(makeRowView(row, reusable));
    // A row may be the one whose button led here: it goes once its event is over.
    for (auto* view : reusable) {
        view->hide();
        view->deleteLater();
    }
    layoutSubviews();
}

QWidget* NowDeviceControllingListView::makeRowView(int row, std::vector<QWidget*>& reusable) {
    const auto& model = cellModels_[size_t(row)];
    const QString identifier = QString::fromUtf8(model.identifier().data(), qsizetype(model.identifier().size()));
    QWidget* view = nullptr;
    const auto found = std::find_if(reusable.begin(), reusable.end(), [&](QWidget* candidate) {
        return candidate->property(kIdentifierProperty).toString() == identifier;
    });
    if (found != reusable.end()) {
        view = *found;
        reusable.erase(found);
    }
    switch (model.kind()) {
    case ParticipantCellType::Kind::inner:
    case ParticipantCellType::Kind::outer: {
        auto* section = view ? static_cast<NowDeviceControllerCategorySectionView*>(view)
                             : new NowDeviceControllerCategorySectionView(tableView_);
        section->sectionType = model.kind();
        section->refresh();
        view = section;
        break;
    }
    case ParticipantCellType::Kind::footer:
        if (!view)
            view = new NowDeviceControllerFooterView(tableView_);
        break;
    case ParticipantCellType::Kind::participant: {
        auto* cell = view ? static_cast<NowDeviceControllerUserCellView*>(view)
                          : new NowDeviceControllerUserCellView(tableView_);
        cell->currentInfo = model.info();
        cell->thisDeviceId = deviceModel_ ? deviceModel_->localDeviceID : std::string();
        cell->refresh();
        QPointer<NowDeviceControllingListView> weak(this);
        cell->clickDisconnectCallBack = [weak](const std::optional<ParticipantsInfo>& info) {
            if (!info || !weak)
                return;
            if (auto receiver = weak->delegate.lock())
                receiver->disconnectControlled(info->clientId);
        };
        view = cell;
        break;
    }
    }
    view->setProperty(kIdentifierProperty, identifier);
    view->show();
    return view;
}

void NowDeviceControllingListView::layoutSubviews() {
    contentView_->setGeometry(40, 0, std::max(0, width() - 80), height());
    const int contentWidth = contentView_->width();
    gradientView_->setGeometry(0, 0, contentWidth, kGradientHeight);
    tableView_->setGeometry(0, 8, contentWidth, std::max(0, contentView_->height() - 8 - 6));
    // Collapsed to nothing, the rows are out of sight: their buttons must not take the keyboard either.
    tableView_->setVisible(height() > 0);
    int y = 0;
    for (int row = 0; row < numberOfRows(); ++row) {
        const int rowHeight = int(cellModels_[size_t(row)].height());
        rowViews_[size_t(row)]->setGeometry(0, y, contentWidth, rowHeight);
        y += rowHeight;
    }
}
