#include "Module/Login/National/View/Login/SignInBackgroundView.h"

#include "Resources/AssetImage.h"

#include <QPainter>

SignInBackgroundView::SignInBackgroundView(QWidget* parent)
    : BaseView(parent), background_(assetImage("login_back_image")) {}

void SignInBackgroundView::draw(QPainter& painter) {
    BaseView::draw(painter);
    if (background_.isNull())
        return;
    const QSize fitted = background_.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                       background_);
}
