#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryViewCell.h"

#include "Common/UI/HoverTracking.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistory.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

#include <QBoxLayout>
#include <QMouseEvent>

namespace {

constexpr int kInset = 16;
constexpr int kLabelTop = 12;

} // namespace

RemoteCodeHistoryViewCell::RemoteCodeHistoryViewCell(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(QColor(Qt::transparent));
    hover_ = new HoverTracking(this, TrackingActivation::inActiveApp,
                               [this] { setLayerBackgroundColor(QColor(Qt::transparent)); });
    setFixedSize(kWidth, kHeight);
    codeLabel_ = new MyLabel(this);
    codeLabel_->setTextFont(appFont(18));
    codeLabel_->setTextColor(Colors::N200.color());
    deleteButton_ = new Ruvane::MacButton(this);
    using State = Ruvane::MacButton::State;
    deleteButton_->setImage(assetImage("login_phonehistory_delete_icon_normal"), State::normal,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setImage(assetImage("login_phonehistory_delete_icon_active"), State::active,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setImage(assetImage("login_phonehistory_delete_icon_hover"), State::hover,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setFixedSize(assetImage("login_phonehistory_delete_icon_normal").deviceIndependentSize().toSize());
    deleteButton_->addTarget(this, &RemoteCodeHistoryViewCell::clickDeleteButton);
    layoutSubviews();
}

void RemoteCodeHistoryViewCell::layoutSubviews() {
    deleteButton_->move(width() - kInset - deleteButton_->width(), (height() - deleteButton_->height()) / 2);
    codeLabel_->setGeometry(kInset, kLabelTop, deleteButton_->x() - kInset, height() - 2 * kLabelTop);
}

void RemoteCodeHistoryViewCell::clickDeleteButton() {
    deleteHistory();
}

void RemoteCodeHistoryViewCell::deleteHistory() {
    QWidget* stack = parentWidget();
    auto* layout = stack ? qobject_cast<QBoxLayout*>(stack->layout()) : nullptr;
    if (!layout)
        return;
    RemoteCodeHistory::remove(historyCode);
    layout->removeWidget(this);
    if (didDeleteHistory)
        didDeleteHistory();
    hide();
    setParent(nullptr);
    // The button that called us lives inside this row.
    deleteLater();
}

void RemoteCodeHistoryViewCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (hover_->enter())
        setLayerBackgroundColor(Colors::N500.color());
}

void RemoteCodeHistoryViewCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave())
        setLayerBackgroundColor(QColor(Qt::transparent));
}

void RemoteCodeHistoryViewCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setLayerBackgroundColor(Colors::N600.color());
    // The choice counts on the press.
    if (didClickHistory)
        didClickHistory(historyCode);
}

void RemoteCodeHistoryViewCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool over = rect().contains(event->position().toPoint()) && hover_->isActive();
    setLayerBackgroundColor(over ? Colors::N500.color() : QColor(Qt::transparent));
}
