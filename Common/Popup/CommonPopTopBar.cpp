/*
 * Assembles the bar from three children and reports close clicks to the delegate. Each accessor
 * creates its view on first call and returns the same one afterwards; setupViews then makes them
 * children of the bar, so Qt deletes them with it. The background comes from the layer while the
 * top radius is zero, and from draw once a radius is set.
 */
#include "Common/Popup/CommonPopTopBar.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>

CommonPopTopBar::CommonPopTopBar(QWidget* parent) : BaseView(parent) {
    setupViews();
}

StandardWindowButtonView* CommonPopTopBar::standardView() {
    if (!standardView_) {
        standardView_ = new StandardWindowButtonView;
        standardView_->setDisableMinButton(true);
        standardView_->setDisableZoomButton(true);
        // The button's callback may outlast the bar; the QPointer then reads null and the click is
        // dropped. The delegate is looked up at click time, so it can be set or cleared after the
        // button exists.
        QPointer<CommonPopTopBar> self(this);
        standardView_->closeAction = [self] {
            if (self && self->delegate)
                self->delegate->popTopBarDidClickClose();
        };
    }
    return standardView_;
}

CustomLabel* CommonPopTopBar::title() {
    if (!title_) {
        title_ = new CustomLabel;
        title_->setTextFont(appFont(13, QFont::Normal));
        title_->setTextColor(Colors::color_common_popTop_bar_title.color());
        title_->setMaximumNumberOfLines(1);
        title_->setStringValue(QString());
        title_->setAlignment(Qt::AlignHCenter);
    }
    return title_;
}

BaseView* CommonPopTopBar::bottomLine() {
    if (!bottomLine_) {
        bottomLine_ = new BaseView;
        bottomLine_->setLayerBackgroundColor(Colors::color_common_popTop_bar_border.color());
    }
    return bottomLine_;
}

void CommonPopTopBar::clickCloseButton() {
    if (delegate)
        delegate->popTopBarDidClickClose();
}

void CommonPopTopBar::setupViews() {
    setLayerBackgroundColor(Colors::color_common_popTop_bar_bg.color());
    standardView()->setParent(this);
    title()->setParent(this);
    bottomLine()->setParent(this);
}

void CommonPopTopBar::setTopCornerRadius(double radius) {
    topCornerRadius_ = radius;
    // The bar paints its own background then: the layer rounds all four corners or none.
    setLayerBackgroundColor(radius > 0 ? std::nullopt
                                       : std::optional<QColor>(Colors::color_common_popTop_bar_bg.color()));
    update();
}

void CommonPopTopBar::draw(QPainter& painter) {
    if (topCornerRadius_ > 0) {
        const QRectF r = QRectF(rect());
        // d is the corner diameter, with the radius held to half the shorter side so the two arcs
        // can't overlap. On a bar of 400 by 32, a radius of 8 gives 16, while a radius of 40 is
        // cut to 16 and gives 32.
        const double d = 2 * std::min({topCornerRadius_, r.width() / 2, r.height() / 2});
        QPainterPath shape;
        shape.moveTo(r.left(), r.bottom());
        // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -90 runs
        // clockwise from the left edge to the top. arcTo also draws the straight line from the
        // current point to each arc's start.
        shape.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        shape.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        shape.lineTo(r.bottomRight());
        shape.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, Colors::color_common_popTop_bar_bg.color());
    }
    // The base class draws second, so whatever it paints lies over the filled shape.
    BaseView::draw(painter);
}

void CommonPopTopBar::layoutSubviews() {
    standardView()->setGeometry(static_cast<int>(kButtonsLeft), 0, static_cast<int>(kButtonsWidth), height());
    // The title keeps its natural size, centred on the bar, even when it is wider than the bar.
    const QSize titleSize = title()->sizeHint();
    title()->setGeometry((width() - titleSize.width()) / 2, (height() - titleSize.height()) / 2, titleSize.width(),
                         titleSize.height());
    // The line takes the last pixel row: y 31 on a bar 32 high.
    bottomLine()->setGeometry(0, height() - 1, width(), 1);
}
