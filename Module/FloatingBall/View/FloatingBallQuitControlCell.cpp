#include "Module/FloatingBall/View/FloatingBallQuitControlCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPointer>

FloatingBallQuitControlCell::FloatingBallQuitControlCell(QWidget* parent)
    : BaseView(parent), backgroud_(new BaseView(this)), quitIcon_(new Ruvane::ImageView(this)),
      titleLabel_(new CustomLabel(this)) {
    setWantsLayer(true);
    backgroud_->setWantsLayer(true);
    backgroud_->setCornerRadius(4);
    titleLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Control.Menu.quit")));
    titleLabel_->setTextFont(appFont(13));
    setFixedHeight(kHeight);
    setLookState(0);
}

void FloatingBallQuitControlCell::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    backgroud_->setGeometry(5, 0, std::max(0, width() - 10), height());
    const QSize icon = quitIcon_->sizeHint();
    quitIcon_->setGeometry(10, (height() - icon.height()) / 2, icon.width(), icon.height());
    titleLabel_->setGeometry(10 + icon.width(), 1, std::max(0, width() - 20 - icon.width()), height() - 2);
}

void FloatingBallQuitControlCell::setLookState(int state) {
    const bool highlighted = isHighlightedLook(state);
    backgroud_->setLayerBackgroundColor(highlighted ? std::optional<QColor>(QColor(0x0A, 0x64, 0xD9)) : std::nullopt);
    quitIcon_->setImage(assetImage(highlighted ? "control_icon_quitControl_hover" : "control_icon_quitControl"));
    titleLabel_->setTextColor(highlighted ? QColor(Qt::white) : QColor(0xC9, 0x40, 0x32));
}

void FloatingBallQuitControlCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    setLookState(1);
}

void FloatingBallQuitControlCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    setLookState(0);
}

void FloatingBallQuitControlCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FloatingBallQuitControlCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!backgroud_->geometry().contains(event->position().toPoint()))
        return;
    setLookState(3);
    QPointer<FloatingBallQuitControlCell> weak(this);
    DispatchQueue::main().asyncAfter(0.1, [weak] {
        if (!weak)
            return;
        weak->setLookState(1);
        auto report = std::make_shared<FloatingBallMenuItemData>();
        DispatchQueue::main().asyncAfter(0.05, [weak, report] {
            if (weak && weak->quitControlAction)
                weak->quitControlAction(report);
        });
    });
}
