#include "Quarn/MetalView.h"

#include "Quarn/quarn_render.h"

#include <QMetaObject>
#include <QPainter>

MetalView::MetalView(const QRect& frame, uint32_t handle, QWidget* parent) : QWidget(parent), handle_(handle) {
    setGeometry(frame);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QuarnAttachRenderTarget(static_cast<void*>(this), &MetalView::receive, this);
}

MetalView::~MetalView() {
    QuarnDetachRenderTarget(static_cast<void*>(this));
}

void MetalView::setSession_handle(uint32_t handle) {
    std::lock_guard lock(mutex_);
    handle_ = handle;
}

uint32_t MetalView::session_handle() const {
    std::lock_guard lock(mutex_);
    return handle_;
}

void MetalView::setTransform(float scale_x, float scale_y, float trans_x, float trans_y, float pivot_x, float pivot_y) {
    {
        std::lock_guard lock(mutex_);
        scaleX_ = scale_x;
        scaleY_ = scale_y;
        transX_ = trans_x;
        transY_ = trans_y;
        pivotX_ = pivot_x;
        pivotY_ = pivot_y;
    }
    update();
}

QImage MetalView::currentFrame() const {
    std::lock_guard lock(mutex_);
    return frame_.copy();
}

void MetalView::receive(void* context, uint32_t handle, uint32_t, uint32_t flag, const uint8_t* rgba, uint32_t width,
                        uint32_t height) {
    auto* view = static_cast<MetalView*>(context);
    {
        std::lock_guard lock(view->mutex_);
        if (handle != view->handle_)
            return;
        const QImage borrowed(rgba, int(width), int(height), int(width) * 4, QImage::Format_RGBA8888);
        view->frame_ = borrowed.copy();
        view->originalSize_ = flag == 1;
    }
    // Queued to the view's thread; dropped by Qt if the view is gone by then.
    QMetaObject::invokeMethod(
        view, [view] { view->update(); }, Qt::QueuedConnection);
}

QRectF MetalView::pictureRect(const QImage& frame, bool originalSize) const {
    const qreal ratio = devicePixelRatioF();
    const QSizeF viewSize = size();
    if (originalSize) {
        const QSizeF pictureSize(frame.width() / ratio, frame.height() / ratio);
        // The visible part is counted from the picture's bottom edge, as the callers' coordinates are.
        const qreal top = pictureSize.height() > viewSize.height() ? viewSize.height() - pictureSize.height() : 0;
        return QRectF(QPointF(0, top), pictureSize);
    }
    QSizeF fitted = QSizeF(frame.size()).scaled(viewSize, Qt::KeepAspectRatio);
    return QRectF(QPointF((viewSize.width() - fitted.width()) / 2, (viewSize.height() - fitted.height()) / 2), fitted);
}

void MetalView::paintEvent(QPaintEvent*) {
    QImage frame;
    bool originalSize = false;
    float scaleX, scaleY, transX, transY, pivotX, pivotY;
    {
        std::lock_guard lock(mutex_);
        frame = frame_;
        originalSize = originalSize_;
        scaleX = scaleX_;
        scaleY = scaleY_;
        transX = transX_;
        transY = transY_;
        pivotX = pivotX_;
        pivotY = pivotY_;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    QTransform transform;
    transform.translate(-transX / ratio, transY / ratio);
    transform.translate(pivotX / ratio, pivotY / ratio);
    transform.scale(scaleX, scaleY);
    transform.translate(-pivotX / ratio, -pivotY / ratio);
    painter.setTransform(transform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !originalSize);
    painter.drawImage(pictureRect(frame, originalSize), frame);
}
