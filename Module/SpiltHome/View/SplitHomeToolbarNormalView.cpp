#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"

#include "Common/UI/HoverTracking.h"
#include "Module/MessageCenter/View/RedDotView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/KeyboardActivation.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

SplitHomeToolbarNormalView::SplitHomeToolbarNormalView(QWidget* parent)
    : BaseView(parent), background_(new Ruvane::View(this)), imageView_(new QLabel(this)) {
    background_->setCornerRadius(4);
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageView_->setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    // A toolbar button is reached with Tab and pressed with Space or Return; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] { track(false); });
}

QString SplitHomeToolbarNormalView::baseName() const {
    switch (type_) {
    case SpiltHomeToolbarType::spiltHomeBack:
        return "icon_spilt_home_top_back";
    case SpiltHomeToolbarType::spiltHomeForward:
        return "icon_spilt_home_top_forward";
    case SpiltHomeToolbarType::spiltHomeReloadData:
        return "icon_spilt_home_top_reload_data";
    case SpiltHomeToolbarType::spiltHomeMore:
        return "icon_spilt_home_top_more";
    case SpiltHomeToolbarType::spiltHomeMessageCenter:
        return "icon_spilt_home_top_message_center";
    case SpiltHomeToolbarType::spiltHomeShowUserInfo:
        return "icon_spilt_home_top_user_info";
    default:
        return {};
    }
}

void SplitHomeToolbarNormalView::setType(SpiltHomeToolbarType type) {
    type_ = type;
    applyLook(MouseAction::exited);
    QString tip;
    // The arrows show no tooltip; assistive technology still needs their names.
    QString name;
    switch (type) {
    case SpiltHomeToolbarType::spiltHomeBack:
        name = QStringLiteral("Back");
        break;
    case SpiltHomeToolbarType::spiltHomeForward:
        name = QStringLiteral("Forward");
        break;
    case SpiltHomeToolbarType::spiltHomeReloadData:
        tip = QString::fromStdString(Localizable::Tooltip::Reload::data());
        break;
    case SpiltHomeToolbarType::spiltHomeMore:
        tip = QString::fromStdString(Localizable::Tooltip::more());
        break;
    case SpiltHomeToolbarType::spiltHomeMessageCenter:
        tip = QString::fromStdString(Localizable::Tooltip::Message::center());
        break;
    case SpiltHomeToolbarType::spiltHomeShowUserInfo:
        tip = QString::fromStdString(Localizable::Tooltip::Show::User::info());
        break;
    default:
        break;
    }
    // The tooltip belongs to the background; the view shows it for the area it covers.
    background_->setToolTip(tip);
    setToolTip(tip);
    setAccessibleName(name);
    layoutSubviews();
}

void SplitHomeToolbarNormalView::setIcon(const QString& name) {
    iconName_ = name;
    QPixmap image = assetImage(name);
    if (rotation_ != 0 && !image.isNull()) {
        QTransform turn;
        turn.rotate(rotation_);
        image = image.transformed(turn, Qt::SmoothTransformation);
    }
    imageView_->setPixmap(image);
}

void SplitHomeToolbarNormalView::applyLook(MouseAction action) {
    const QString base = baseName();
    std::optional<QColor> color;
    QString suffix = "_rest";
    switch (action) {
    case MouseAction::exited:
    case MouseAction::up:
        break;
    case MouseAction::entered:
        suffix = "_hover";
        color = Colors::Black_6.color();
        break;
    case MouseAction::down:
        suffix = "_pressed";
        color = Colors::Black_10.color();
        break;
    }
    if (!base.isEmpty())
        setIcon(base + suffix);
    background_->setLayerBackgroundColor(color);
    if (type_ == SpiltHomeToolbarType::spiltHomeMessageCenter)
        placeRedDot();
}

RedDotView& SplitHomeToolbarNormalView::redDot() {
    if (!redDot_)
        redDot_ = new RedDotView();
    return *redDot_;
}

void SplitHomeToolbarNormalView::placeRedDot() {
    auto& dot = redDot();
    if (!dot.parentWidget())
        dot.setParent(this);
    // Its top 4 points above the icon's, its left edge at the icon's centre.
    const QPixmap icon = imageView_->pixmap();
    const QRect area = imageView_->geometry();
    const int iconTop = area.y() + (area.height() - icon.height()) / 2;
    dot.setGeometry(QRect(QPoint(area.center().x(), iconTop - 4), dot.fitSize()));
    dot.raise();
}

void SplitHomeToolbarNormalView::setDisabled(bool disabled) {
    const bool changed = isDisable_ != disabled;
    isDisable_ = disabled;
    if (changed)
        KitAccessibility::enabledChanged(this);
    // A disabled item is passed over by Tab, as a disabled control is.
    setFocusPolicy(disabled ? Qt::NoFocus : Qt::TabFocus);
    if (const QString base = baseName(); !base.isEmpty())
        setIcon(base + (disabled ? "_disabled" : "_rest"));
    background_->setLayerBackgroundColor(std::nullopt);
}

void SplitHomeToolbarNormalView::startRotation() {
    // Two turns clockwise on screen; Qt's rotation is clockwise for positive angles (y runs down).
    if (spin_)
        spin_->cancel();
    QPointer<SplitHomeToolbarNormalView> weak(this);
    spin_ = Ruvane::Animation::run(kRotationDuration, Ruvane::Timing::easeInEaseOut, {[weak](double t) {
                                       if (!weak)
                                           return;
                                       weak->rotation_ = kRotationDegrees * t;
                                       weak->setIcon(weak->iconName_);
                                   }},
                                   [weak] {
                                       if (!weak)
                                           return;
                                       weak->rotation_ = 0;
                                       weak->setIcon(weak->iconName_);
                                   });
}

QMargins SplitHomeToolbarNormalView::drawingOverflow(SpiltHomeToolbarType type) {
    if (type == SpiltHomeToolbarType::spiltHomeBack || type == SpiltHomeToolbarType::spiltHomeForward)
        return {4, 0, 4, 0};
    return {};
}

QRect SplitHomeToolbarNormalView::itemRect() const {
    return rect().marginsRemoved(drawingOverflow(type_));
}

QRect SplitHomeToolbarNormalView::trackingRect() const {
    const QRect item = itemRect();
    const int w = background_->width();
    if ((type_ == SpiltHomeToolbarType::spiltHomeBack || type_ == SpiltHomeToolbarType::spiltHomeForward) &&
        w != item.width())
        return QRect(item.x() - (w - item.width()) / 2, 0, w, height());
    return item;
}

void SplitHomeToolbarNormalView::layoutSubviews() {
    const QRect item = itemRect();
    int bgWidth = 34;
    int bgLeft = item.x() + (item.width() - 34) / 2;
    switch (type_) {
    case SpiltHomeToolbarType::spiltHomeBack:
    case SpiltHomeToolbarType::spiltHomeForward:
        bgWidth = 27;
        bgLeft = item.x() + (item.width() - 27) / 2;
        break;
    case SpiltHomeToolbarType::spiltHomeMore:
        bgLeft = item.x() + 1;
        break;
    default:
        break;
    }
    background_->setGeometry(bgLeft, 0, bgWidth, height());
    background_->lower();
    const bool centredOnBackground = type_ == SpiltHomeToolbarType::spiltHomeBack ||
                                     type_ == SpiltHomeToolbarType::spiltHomeForward ||
                                     type_ == SpiltHomeToolbarType::spiltHomeMore;
    const QRect area = centredOnBackground ? background_->geometry() : item;
    imageView_->setGeometry(area);
    if (redDot_)
        placeRedDot();
}

void SplitHomeToolbarNormalView::report(MouseAction action) {
    if (isDisable_)
        return;
    applyLook(action);
    if (mouseCallBack)
        mouseCallBack(type_, action, *this);
}

void SplitHomeToolbarNormalView::track(bool inside) {
    if (inside == inside_)
        return;
    inside_ = inside;
    report(inside ? MouseAction::entered : MouseAction::exited);
}

void SplitHomeToolbarNormalView::enterEvent(QEnterEvent* event) {
    if (!hover_->enter()) {
        BaseView::enterEvent(event);
        return;
    }
    // Entering and leaving always report, as a tracking area does: a popup may have kept the last exit from us.
    const bool in = trackingRect().contains(event->position().toPoint());
    inside_ = !in;
    track(in);
    BaseView::enterEvent(event);
}

void SplitHomeToolbarNormalView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) && hover_->isActive()) {
        const bool in = trackingRect().contains(event->position().toPoint());
        if (in)
            (void)hover_->enter();
        track(in);
    }
    BaseView::mouseMoveEvent(event);
}

void SplitHomeToolbarNormalView::leaveEvent(QEvent* event) {
    if (hover_->leave()) {
        inside_ = true;
        track(false);
    }
    BaseView::leaveEvent(event);
}

void SplitHomeToolbarNormalView::mousePressEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (isDisable_)
        return;
    // Clicks count on the item only; the wider background only hovers.
    if (!itemRect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    report(MouseAction::down);
    event->accept();
}

void SplitHomeToolbarNormalView::keyPressEvent(QKeyEvent* event) {
    if (isDisable_ || !Ruvane::isActivationKey(*event)) {
        BaseView::keyPressEvent(event);
        return;
    }
    report(MouseAction::down);
    report(MouseAction::up);
    event->accept();
}

void SplitHomeToolbarNormalView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (isDisable_)
        return;
    report(MouseAction::up);
    event->accept();
}
