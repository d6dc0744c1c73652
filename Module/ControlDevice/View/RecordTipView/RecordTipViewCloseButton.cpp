#include "Module/ControlDevice/View/RecordTipView/RecordTipViewCloseButton.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Platform/DispatchQueue.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

const ColorAsset& kText = Colors::color_control_device_record_tip_close_text;
const ColorAsset& kHover = Colors::color_control_device_record_tip_close_hover;
const ColorAsset& kClick = Colors::color_control_device_record_tip_close_click;
const ColorAsset& kNormal = Colors::color_control_device_record_tip_close_normal;
const ColorAsset& kBorderHover = Colors::color_control_device_record_tip_close_border_hover;
const ColorAsset& kBorderClick = Colors::color_control_device_record_tip_close_border_click;
const ColorAsset& kBorderNormal = Colors::color_control_device_record_tip_close_border_normal;

const ColorAsset& background(MouseAction action) {
    switch (action) {
    case MouseAction::entered:
        return kHover;
    case MouseAction::down:
        return kClick;
    case MouseAction::exited:
    case MouseAction::up:
        break;
    }
    return kNormal;
}

const ColorAsset& border(MouseAction action) {
    switch (action) {
    case MouseAction::entered:
        return kBorderHover;
    case MouseAction::down:
        return kBorderClick;
    case MouseAction::exited:
    case MouseAction::up:
        break;
    }
    return kBorderNormal;
}

} // namespace

RecordTipViewCloseButton::RecordTipViewCloseButton(QWidget* parent) : QWidget(parent), text_(new CustomLabel(this)) {
    text_->setStringValue(QString::fromStdString(LocalizedTable::text("Alert.iGotIt")));
    text_->setTextColor(kText.color());
    text_->setTextFont(appFont(12, QFont::Normal));
    text_->setAlignment(Qt::AlignHCenter);
    text_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    apply(MouseAction::exited);
}

void RecordTipViewCloseButton::updateBackgroundColor(MouseAction action) {
    look_ = action;
    update();
}

void RecordTipViewCloseButton::updateBorderColor(MouseAction action) {
    look_ = action;
    update();
}

void RecordTipViewCloseButton::apply(MouseAction action) {
    updateBackgroundColor(action);
    updateBorderColor(action);
}

void RecordTipViewCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.fillPath(path, background(look_).color());
    painter.setPen(QPen(border(look_).color(), 1));
    painter.drawPath(path);
}

void RecordTipViewCloseButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    text_->setGeometry(rect());
}

void RecordTipViewCloseButton::enterEvent(QEnterEvent* event) {
    if (mouseCallBack)
        mouseCallBack(MouseAction::entered);
    apply(MouseAction::entered);
    QWidget::enterEvent(event);
}

void RecordTipViewCloseButton::leaveEvent(QEvent* event) {
    if (mouseCallBack)
        mouseCallBack(MouseAction::exited);
    apply(MouseAction::exited);
    QWidget::leaveEvent(event);
}

void RecordTipViewCloseButton::mouseReleaseEvent(QMouseEvent* event) {
    if (mouseCallBack)
        mouseCallBack(MouseAction::up);
    apply(MouseAction::up);
    QWidget::mouseReleaseEvent(event);
}

void RecordTipViewCloseButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    apply(MouseAction::down);
    QPointer<RecordTipViewCloseButton> weak(this);
    auto& main = DispatchQueue::main();
    main.asyncAfter(kNormalAfter, [weak] {
        if (weak)
            weak->apply(MouseAction::exited);
    });
    main.asyncAfter(kHoverAfter, [weak] {
        if (weak)
            weak->apply(MouseAction::entered);
    });
    main.asyncAfter(kActionAfter, [weak] {
        if (weak && weak->mouseCallBack)
            weak->mouseCallBack(MouseAction::down);
    });
}
