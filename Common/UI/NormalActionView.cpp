/*
 * Stacks a colour view, an image view and a label, shows the one the configuration names, and
 * changes its look as the mouse enters, presses, releases and leaves. Each handler first checks
 * `action` and the configuration, then reports the phase, and applies a look only if the
 * configuration survived the callback. The hover tracker has a say in whether an enter or leave
 * counts.
 */
#include "Common/UI/NormalActionView.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>

// The child pointers and hover_ stay null here, even if a configuration is assigned later, which
// is why other methods test them.
NormalActionView::NormalActionView() : Ruvane::View(nullptr) {}

NormalActionView::NormalActionView(std::shared_ptr<NormalActionConfig> config_)
    : Ruvane::View(nullptr), config(std::move(config_)) {
    setWantsLayer(true);
    backgroud_ = new Ruvane::View(this);
    backgroud_->setWantsLayer(true);
    iamge_ = new Ruvane::ImageView(this);
    text_ = new CustomLabel(this);
    // The children cover the whole view, so they must let the mouse through for this view's own
    // handlers to run.
    for (QWidget* w : {static_cast<QWidget*>(backgroud_), static_cast<QWidget*>(iamge_), static_cast<QWidget*>(text_)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (action == ControlDeviceTitleBarActionType::canCallSelfAll && report(MouseAction::exited))
            applyLook(Look::normal);
    });
    // The one call of updateContent: a configuration replaced later affects the looks, but not
    // which child is visible or what the label says.
    updateContent();
}

void NormalActionView::layoutSubviews() {
    for (QWidget* w : {static_cast<QWidget*>(backgroud_), static_cast<QWidget*>(iamge_), static_cast<QWidget*>(text_)})
        if (w)
            w->setGeometry(rect());
}

void NormalActionView::updateContent() {
    if (!backgroud_)
        return;
    if (!config) {
        // With no configuration the colour view is shown and no look is applied.
        backgroud_->show();
        iamge_->hide();
        text_->hide();
        return;
    }
    backgroud_->setVisible(config->contentType == NormalActionViewContentState::backgroudColor);
    iamge_->setVisible(config->contentType == NormalActionViewContentState::image);
    text_->setVisible(config->contentType == NormalActionViewContentState::text);
    if (config->contentType == NormalActionViewContentState::text)
        text_->setStringValue(config->textString.value_or(QString()));
    applyLook(Look::normal);
}

void NormalActionView::applyLook(Look look) {
    if (!config || !backgroud_)
        return;
    // No look falls back to another. With just normalImage set, hovering shows an empty pixmap
    // until the normal look returns.
    auto pick = [look](const auto& normal, const auto& hover, const auto& click) {
        return look == Look::normal ? normal : look == Look::hover ? hover : click;
    };
    switch (config->contentType) {
    case NormalActionViewContentState::backgroudColor: {
        const auto color = pick(config->normalBackgroudColor, config->hoverBackgroudColor, config->clickBackgroudColor);
        backgroud_->setLayerBackgroundColor(color);
        break;
    }
    case NormalActionViewContentState::image:
        iamge_->setImage(pick(config->normalImage, config->hoverImage, config->clickImage).value_or(QPixmap()));
        break;
    case NormalActionViewContentState::text:
        // A missing colour is passed on as an invalid QColor rather than skipped, so the last
        // look's colour is not simply kept.
        if (const auto color = pick(config->normalTextColor, config->hoverTextColor, config->clickTextColor))
            text_->setTextColor(*color);
        else
            text_->setTextColor(QColor());
        break;
    }
}

QWidget* NormalActionView::shownSubview() const {
    if (!config)
        return backgroud_;
    switch (config->contentType) {
    case NormalActionViewContentState::backgroudColor:
        return backgroud_;
    case NormalActionViewContentState::image:
        return iamge_;
    case NormalActionViewContentState::text:
        return text_;
    }
    return backgroud_;
}

bool NormalActionView::report(MouseAction phase) {
    if (config && config->mouseCallBack)
        config->mouseCallBack(phase);
    return config != nullptr;
}

void NormalActionView::enterEvent(QEnterEvent* event) {
    // The tracker is asked last, so its enter() is not called while the action or a missing
    // configuration rules hovering out.
    if (action != ControlDeviceTitleBarActionType::canCallSelfAll || !config || !hover_ || !hover_->enter()) {
        Ruvane::View::enterEvent(event);
        return;
    }
    if (report(MouseAction::entered))
        applyLook(Look::hover);
    Ruvane::View::enterEvent(event);
}

void NormalActionView::leaveEvent(QEvent*) {
    if (action != ControlDeviceTitleBarActionType::canCallSelfAll || !config || !hover_ || !hover_->leave())
        return;
    if (report(MouseAction::exited))
        applyLook(Look::normal);
}

void NormalActionView::mousePressEvent(QMouseEvent* event) {
    // Accepting without a report stops the press here, while ignoring it, as below, offers it to
    // the parent widget.
    if (action == ControlDeviceTitleBarActionType::noAction) {
        event->accept();
        return;
    }
    if (action == ControlDeviceTitleBarActionType::canCallSupperDown || !config) {
        event->ignore();
        return;
    }
    // The configuration was there a moment ago, so false means the callback removed it; the press
    // then goes on to the parent.
    if (!report(MouseAction::down)) {
        event->ignore();
        return;
    }
    applyLook(Look::click);
    event->accept();
}

void NormalActionView::mouseReleaseEvent(QMouseEvent* event) {
    if (action != ControlDeviceTitleBarActionType::canCallSelfAll || !config) {
        event->ignore();
        return;
    }
    if (!report(MouseAction::up)) {
        event->ignore();
        return;
    }
    QWidget* shown = shownSubview();
    // Qt sends the release to the pressed widget even when the pointer has left it. With a child
    // 40 wide and 20 high, a release at (30, 10) gives the hover look and one at (50, 10) the
    // normal look.
    const QPointF inShown = shown ? shown->mapFrom(this, event->position()) : event->position();
    const bool over = shown ? QRectF(shown->rect()).contains(inShown) : rect().contains(event->position().toPoint());
    applyLook(over ? Look::hover : Look::normal);
    event->accept();
}
