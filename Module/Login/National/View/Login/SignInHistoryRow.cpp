#include "Module/Login/National/View/Login/SignInHistoryRow.h"

#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

#include <QMouseEvent>
#include <QVBoxLayout>

SignInHistoryRow::SignInHistoryRow(QSize size, QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(QColor(Qt::transparent));
    setCornerRadius(4);
    setFixedSize(size);
    deleteButton_ = new Ruvane::MacButton(this);
    using State = Ruvane::MacButton::State;
    deleteButton_->setImage(assetImage("login_phonehistory_delete_icon_normal"), State::normal,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setImage(assetImage("login_phonehistory_delete_icon_active"), State::active,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setImage(assetImage("login_phonehistory_delete_icon_hover"), State::hover,
                            Ruvane::ImagePosition::imageOnly);
    deleteButton_->setGeometry(size.width() - 7 - 20, (size.height() - 20) / 2, 20, 20);
    deleteButton_->addTarget(this, &SignInHistoryRow::clickDeleteButton);
}

void SignInHistoryRow::clickDeleteButton() {
    QWidget* stack = parentWidget();
    auto* layout = stack ? qobject_cast<QVBoxLayout*>(stack->layout()) : nullptr;
    if (!layout)
        return;
    forgetEntry();
    layout->removeWidget(this);
    if (didDeleteHistory)
        didDeleteHistory();
    hide();
    setParent(nullptr);
    // The button that called us lives inside this row.
    deleteLater();
}

void SignInHistoryRow::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    setLayerBackgroundColor(Colors::color_login_history_bg_hover.color());
}

void SignInHistoryRow::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    setLayerBackgroundColor(Colors::color_login_history_bg_normal.color());
}

void SignInHistoryRow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setLayerBackgroundColor(Colors::color_login_history_bg_press.color());
    // The choice is made on the press: releasing elsewhere still picks.
    pick();
}

void SignInHistoryRow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    setLayerBackgroundColor(rect().contains(event->position().toPoint())
                                ? Colors::color_login_history_bg_hover.color()
                                : Colors::color_login_history_bg_normal.color());
}
