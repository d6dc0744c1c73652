#include "Quarn/MetalView.h"

#include "Quarn/quarn_render.h"

#include <QPainter>
#include <cstring>
#include <utility>

namespace {

// About one screen refresh: a waiting frame is painted at the next one.
constexpr int kDisplayIntervalMs = 8;

} // namespace

MetalView::MetalView(const QRect& frame, uint32_t handle, QWidget* parent) : QWidget(parent), handle_(handle) {
    setGeometry(frame);
    setAttribute(Qt::WA_OpaquePaintEvent);
    displayLink_.setTimerType(Qt::PreciseTimer);
    displayLink_.setInterval(kDisplayIntervalMs);
    QObject::connect(&displayLink_, &QTimer::timeout, this, [this] {
        if (frameWaiting_.exchange(false))
            update();
    });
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
    // Only the paint reads the front buffer without the lock, and it runs on this thread.
    std::lock_guard lock(mutex_);
    const FrameBuffer* latest = ready_->serial > front_->serial ? ready_ : front_;
    if (latest->pixels.empty())
        return {};
    return QImage(latest->pixels.data(), latest->width, latest->height, latest->width * 4, QImage::Format_RGBA8888)
        .copy();
}

void MetalView::receive(void* context, uint32_t handle, uint32_t, uint32_t flag, const uint8_t* rgba, uint32_t width,
                        uint32_t height) {
    auto* view = static_cast<MetalView*>(context);
    {
        std::lock_guard lock(view->mutex_);
        if (handle != view->handle_)
            return;
    }
    {
        std::lock_guard write(view->writeMutex_);
        FrameBuffer* back = nullptr;
        {
            std::lock_guard lock(view->mutex_);
            back = view->back_;
        }
        // Same size as last time: the buffer is reused as it is.
        back->pixels.resize(size_t(width) * height * 4);
        std::memcpy(back->pixels.data(), rgba, back->pixels.size());
        back->width = int(width);
        back->height = int(height);
        // The controlling side asks for render flag 1 to have the picture scaled to the view.
        back->originalSize = flag == 0;
        view->frameCopies_.fetch_add(1);
        std::lock_guard lock(view->mutex_);
        back->serial = ++view->nextSerial_;
        std::swap(view->back_, view->ready_);
        view->readyIsNew_ = true;
    }
    view->frameWaiting_ = true;
}

void MetalView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    displayLink_.start();
    if (frameWaiting_.exchange(false))
        update();
}

void MetalView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    displayLink_.stop();
}

QRectF MetalView::pictureRect(QSizeF frame, bool originalSize) const {
    const qreal ratio = devicePixelRatioF();
    const QSizeF viewSize = size();
    if (originalSize) {
        const QSizeF pictureSize(frame.width() / ratio, frame.height() / ratio);
        // The visible part is counted from the picture's bottom edge, as the callers' coordinates are.
        const qreal top = pictureSize.height() > viewSize.height() ? viewSize.height() - pictureSize.height() : 0;
        return QRectF(QPointF(0, top), pictureSize);
    }
    QSizeF fitted = frame.scaled(viewSize, Qt::KeepAspectRatio);
    return QRectF(QPointF((viewSize.width() - fitted.width()) / 2, (viewSize.height() - fitted.height()) / 2), fitted);
}

void MetalView::paintEvent(QPaintEvent*) {
    float scaleX, scaleY, transX, transY, pivotX, pivotY;
    {
        std::lock_guard lock(mutex_);
        if (readyIsNew_) {
            std::swap(front_, ready_);
            readyIsNew_ = false;
        }
        scaleX = scaleX_;
        scaleY = scaleY_;
        transX = transX_;
        transY = transY_;
        pivotX = pivotX_;
        pivotY = pivotY_;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const FrameBuffer& front = *front_;
    if (front.pixels.empty())
        return;
    if (front.serial != lastPaintedSerial_) {
        lastPaintedSerial_ = front.serial;
        paintedFrames_.fetch_add(1);
    }
    // Drawn straight from the buffer: the image only borrows it.
    const QImage frame(front.pixels.data(), front.width, front.height, front.width * 4, QImage::Format_RGBA8888);
    const qreal ratio = devicePixelRatioF();
    QTransform transform;
    transform.translate(-transX / ratio, transY / ratio);
    transform.translate(pivotX / ratio, pivotY / ratio);
    transform.scale(scaleX, scaleY);
    transform.translate(-pivotX / ratio, -pivotY / ratio);
    painter.setTransform(transform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !front.originalSize);
    painter.drawImage(pictureRect(QSizeF(frame.size()), front.originalSize), frame);
}
