/*
 * Shows one line of connection text in a rounded box with an arrow on top, and sizes itself to
 * that text. bind() attaches two observers to the model, one for the state and one for the error
 * tip, and both end in update(), which picks the text. Each text change goes through fitToText(),
 * which resizes the panel and lays it out, and draw() then paints the box that boxRect() gives.
 * The model is held weakly, so the panel never keeps it alive.
 */
#include "Module/Home/View/TitleMenuView/TitleBarPopoverView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/LayerEffect.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr int kTextInset = 20;
constexpr int kArrowRightInset = 52;
constexpr double kCornerRadius = 10;
} // namespace

TitleBarPopoverView::TitleBarPopoverView(QWidget* parent) : BaseView(parent) {
    setupUI();
}

void TitleBarPopoverView::setupUI() {
    // The box is drawn below the arrow's strip (draw), not as the layer, which would fill the whole panel.
    QColor shadow = Colors::color_titleBar_connect_status_shadow.color();
    shadow.setAlphaF(0.14);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 8});

    // Behind a system frame it would fill the frame; a frameless window has none, so it stays hidden here.
    backgroundView_ = new BaseView(this);
    backgroundView_->hide();
    backgroundView_->setLayerBackgroundColor(Colors::B500.color());

    topIcon_ = new Ruvane::ImageView(assetImage("nav_menu_top_rectangle"), this);
    topIcon_->resize(topIcon_->sizeHint());

    titleLabel_ = new CustomLabel(this);
    titleLabel_->setTextFont(appFont(14));
    titleLabel_->setTextColor(Colors::color_titleBar_connect_status_title.color());
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitToText();
}

// The text sets the width and the height is fixed: a label 100 wide gives a panel of 140 by 54,
// the 4 extra points being the arrow's strip.
QSize TitleBarPopoverView::sizeHint() const {
    return {titleLabel_->sizeHint().width() + 2 * kTextInset, kHeight + kArrowOverhang};
}

QRect TitleBarPopoverView::boxRect() const {
    return rect().adjusted(0, kArrowOverhang, 0, 0);
}

// The inverse of boxRect(): a box at y 40 and 50 high gives a panel at y 36 and 54 high.
QRect TitleBarPopoverView::boxFrame(const QRect& box) {
    return box.adjusted(0, -kArrowOverhang, 0, 0);
}

void TitleBarPopoverView::layoutSubviews() {
    const QRect box = boxRect();
    // The arrow's top is 4 points above the box; unless it is told where its button sits, its right edge is 52
    // points in from the box's right.
    const int arrowX = topIconCentreFromRight_ ? int(box.right() + 1 - *topIconCentreFromRight_ - topIcon_->width() / 2.0)
                                               : box.right() + 1 - kArrowRightInset - topIcon_->width();
    // QRect::right() is the last column inside the rectangle, hence the + 1 above. In a box 140
    // wide with an arrow 12 wide, the default x is 140 - 52 - 12 = 76, and a centre distance of 30
    // gives 140 - 30 - 6 = 104.
    topIcon_->move(arrowX, box.top() - kArrowOverhang);
    const QSize label = titleLabel_->sizeHint();
    // The label never runs past the right inset; in a box narrower than both insets its width is
    // 0, not negative.
    titleLabel_->setGeometry(kTextInset, box.top() + (box.height() - label.height()) / 2,
                             std::max(0, std::min(label.width(), box.width() - 2 * kTextInset)), label.height());
}

void TitleBarPopoverView::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(boxRect()), kCornerRadius, kCornerRadius);
    painter.fillPath(box, Colors::B500.color());
}

void TitleBarPopoverView::setTopIconCentreFromRight(std::optional<double> distance) {
    topIconCentreFromRight_ = distance;
    layoutSubtreeIfNeeded();
}

void TitleBarPopoverView::bind(const std::shared_ptr<HomeConnectionViewModel>& model) {
    titleLabel_->setStringValue(QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::connection()));
    fitToText();
    model_ = model;
    // Taken before the observers are added, so a notification that only repeats the present state
    // is dropped by the comparison below. Without a model there is nothing to compare with or to
    // observe.
    lastState_ = model ? std::optional(model->connectionState.value()) : std::nullopt;
    if (!model)
        return;
    QPointer<TitleBarPopoverView> weak = this;
    model->connectionState.addObserver([weak](const HomeConnectionState& state) {
        if (!weak || (weak->lastState_ && *weak->lastState_ == state))
            return;
        weak->lastState_ = state;
        weak->update(state);
    });
    // A new tip can come while the state stays the same, so this path skips the lastState_
    // comparison and rebuilds the text from the current state. Outside the error state that writes
    // the same text again.
    model->errorTips.addObserver([weak](const std::optional<std::string>&) {
        if (!weak)
            return;
        const auto current = weak->model_.lock();
        weak->update(current ? std::optional(current->connectionState.value()) : std::nullopt);
    });
}

// No state leaves the present text alone. lastState_ is not touched here; the state observer sets
// it before calling.
void TitleBarPopoverView::update(std::optional<HomeConnectionState> state) {
    if (!state)
        return;
    QString text;
    switch (*state) {
    case HomeConnectionState::connecting:
        text = QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::connection());
        break;
    case HomeConnectionState::error:
        // With the model gone or no tip set, the text becomes empty.
        if (const auto current = model_.lock())
            text = QString::fromStdString(current->errorTips.value().value_or(std::string()));
        break;
    case HomeConnectionState::normal:
        text = QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::normal());
        break;
    }
    titleLabel_->setStringValue(text);
    fitToText();
}

void TitleBarPopoverView::fitToText() {
    resize(sizeHint());
    // At once, also while the panel is not on screen (Qt holds a hidden widget's resize until it shows).
    layoutSubtreeIfNeeded();
}
