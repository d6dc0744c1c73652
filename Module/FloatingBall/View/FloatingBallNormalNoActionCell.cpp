#include "Module/FloatingBall/View/FloatingBallNormalNoActionCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>

FloatingBallNormalNoActionCell::FloatingBallNormalNoActionCell(QWidget* parent)
    : BaseView(parent), title_(new CustomLabel(this)) {
    title_->setTextFont(appFont(11));
    QColor colour = Colors::color_setting_title.color();
    colour.setAlphaF(0.6f);
    title_->setTextColor(colour);
    // A hint is one line in its row: a longer one is cut at its end rather than wrapped out of the row.
    title_->setMaximumNumberOfLines(1);
    title_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    setFixedSize(kWidth, kHeight);
    title_->setGeometry(24, 0, kWidth - 24, kHeight);
}

void FloatingBallNormalNoActionCell::setTitle(const QString& title) {
    title_->setStringValue(title);
}

QString FloatingBallNormalNoActionCell::title() const {
    return title_->stringValue();
}

// The row is text only: presses stop here so the menu stays open.
void FloatingBallNormalNoActionCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FloatingBallNormalNoActionCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
