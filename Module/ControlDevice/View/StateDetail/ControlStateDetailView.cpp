/*
 * Shows one snapshot of the session's figures under a header with the signal icon and the delay.
 * Each bind grades the icon, rewrites the delay text, builds a new list of row models and fits the
 * existing row widgets to it by position. The layout's item order therefore matches the model
 * list's order once bind returns. Afterwards the layout is brought up to date so that the size
 * hint reflects the new rows.
 */
#include "Module/ControlDevice/View/StateDetail/ControlStateDetailView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateView.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoTableViewCell.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const ColorAsset& kBackground = Colors::B500;
const ColorAsset& kBorder = Colors::B000;
const ColorAsset& kLatency = Colors::color_control_device_detail_latency;
constexpr int kTableTop = 60;
constexpr int kBottom = 12;

QColor withAlpha(const QColor& color, double alpha) {
    QColor result = color;
    result.setAlphaF(float(color.alphaF() * alpha));
    return result;
}

} // namespace

ControlStateDetailView::ControlStateDetailView(QWidget* parent)
    : BaseView(parent), latencyBack_(new BaseView(this)),
      latencyView_(new ConnectStateView(ControlDeviceTitleBarActionType::noAction, nullptr,
                                        ConnectStateView::ViewScene::stateDetail)),
      latencyLabel_(new CustomLabel(this)), latencyLine_(new BaseView(this)), table_(new QWidget(this)),
      rows_(new QVBoxLayout(table_)) {
    setLayerBackgroundColor(kBackground.color());
    setCornerRadius(8);
    setBorder(withAlpha(kBorder.color(), 0.1), 1);
    setShadow(Ruvane::Shadow{withAlpha(hexColor(u"#111111"), 0.14), {0, 2}, 8});
    // The icon's constructor takes no parent, so this places it inside its backing view and gives
    // it an owner.
    latencyView_->setParent(latencyBack_);
    latencyLabel_->setTextFont(appFont(13, QFont::DemiBold));
    latencyLabel_->setTextColor(kLatency.color());
    latencyLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Control.RemoteInfo.latency")));
    latencyLine_->setLayerBackgroundColor(withAlpha(kBorder.color(), 0.08));
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(6);
}

std::vector<QWidget*> ControlStateDetailView::rowViews() const {
    std::vector<QWidget*> views;
    for (int i = 0; i < rows_->count(); ++i)
        views.push_back(rows_->itemAt(i)->widget());
    return views;
}

void ControlStateDetailView::bind(const ControlStateInfoModel& model) {
    latencyView_->setLevel(connectStateLevel(model.currentDelayNum, model.lostRate));
    latencyLabel_->setStringValue(
        QString::fromStdString(LocalizedTable::text("Control.RemoteInfo.latency") + ": " + model.currentDelay));
    cellModels_ = controlStateInfoRows(model);
    // Row views are reused by kind; the list is fixed, so after the first bind nothing is created.
    for (size_t i = 0; i < cellModels_.size(); ++i) {
        // Null once the index runs past the widgets already there, as it does for each row on the
        // first bind.
        QWidget* existing = int(i) < rows_->count() ? rows_->itemAt(int(i))->widget() : nullptr;
        const bool line = cellModels_[i].isLine;
        // A cell and a separator are different widget types, so a widget can be kept only if its
        // type matches the model at this index.
        const bool fits = existing && (line ? dynamic_cast<ControlStateInfoTableViewLine*>(existing) != nullptr
                                            : dynamic_cast<ControlStateInfoTableViewCell*>(existing) != nullptr);
        if (existing && !fits) {
            // Taken out of the layout first, so that index i is free for the replacement;
            // deleteLater() then destroys the widget from the event loop, not in the middle of
            // this pass.
            rows_->removeWidget(existing);
            existing->deleteLater();
            existing = nullptr;
        }
        if (!existing) {
            existing = line ? static_cast<QWidget*>(new ControlStateInfoTableViewLine(table_))
                            : static_cast<QWidget*>(new ControlStateInfoTableViewCell(table_));
            rows_->insertWidget(int(i), existing);
        }
        // The cast gives null for a separator, which has nothing to configure.
        if (auto* cell = dynamic_cast<ControlStateInfoTableViewCell*>(existing))
            cell->configure(cellModels_[i]);
    }
    // Removes surplus widgets from the end, where the first rows' indexes are not disturbed.
    while (rows_->count() > int(cellModels_.size())) {
        QWidget* extra = rows_->itemAt(rows_->count() - 1)->widget();
        rows_->removeWidget(extra);
        extra->deleteLater();
    }
    // The order counts: the row layout is recalculated first, then the parent is told that the
    // size hint changed, and last the subviews are placed.
    rows_->activate();
    updateGeometry();
    layoutSubtreeIfNeeded();
}

QSize ControlStateDetailView::sizeHint() const {
    // Before the panel has a width it asks for 280. The height follows the rows: 300 of rows gives
    // 60 + 300 + 12 = 372.
    return {width() > 0 ? width() : 280, kTableTop + rows_->sizeHint().height() + kBottom};
}

void ControlStateDetailView::layoutSubviews() {
    latencyBack_->setGeometry(12, 9, 30, 30);
    latencyView_->setGeometry(0, 0, 30, 30);
    // The 59 is the left offset of 47 plus 12 kept free on the right, so a 280-wide panel gives
    // the label 221. The lower bound avoids a negative width.
    latencyLabel_->setGeometry(47, 14, std::max(0, width() - 59), 20);
    latencyLine_->setGeometry(0, 48, width(), 1);
    table_->setGeometry(0, kTableTop, width(), std::max(0, height() - kTableTop - kBottom));
}

void ControlStateDetailView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
