/*
 * Filters the slider's left-button events: a press asks canTracking first, and the release is
 * delivered by hand so that onEndTracking gets the settled value.
 */
#include "Common/UI/FinalValueSliderCell.h"

#include "Common/Log/Log.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>

FinalValueSliderCell::FinalValueSliderCell(QSlider* slider) : QObject(slider), slider_(slider), watched_(slider) {
    slider->installEventFilter(this);
}

// Without a canTracking callback every drag is allowed.
bool FinalValueSliderCell::startTracking() {
    if (!canTracking)
        return true;
    const bool allowed = canTracking();
    if (!allowed)
        Log::debug("拖动值-cell里面-检查到版本不支持");
    return allowed;
}

void FinalValueSliderCell::stopTracking(bool mouseIsUp) {
    if (mouseIsUp && slider_ && onEndTracking)
        onEndTracking(static_cast<double>(slider_->value()));
}

bool FinalValueSliderCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        tracking_ = startTracking();
        // A refused drag never reaches the slider.
        return !tracking_;
    }
    if (event->type() == QEvent::MouseButtonRelease && tracking_ && !releasing_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The event sent below passes through this filter again; with tracking_ cleared and
        // releasing_ set, it falls through to the slider instead of recursing.
        tracking_ = false;
        // The slider settles its value on the release first.
        releasing_ = true;
        QCoreApplication::sendEvent(slider_, event);
        releasing_ = false;
        stopTracking(true);
        // The slider has already had this release, so it must not arrive twice.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
