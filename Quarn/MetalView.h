#pragma once

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The engine's render view: shows the latest frame of the room it belongs to, fitted into the view, or at its own
// pixel size when the render was started with render flag 0. Frames of other handles are ignored.
//
// A frame is copied once, on the engine's thread, into one of three buffers that live as long as the frame size
// does: the engine writes the back one, the paint draws the front one, and the middle one changes hands. Frames
// that come faster than the screen paints replace each other in the middle buffer.
//
// The engine's thread touches nothing of the toolkit: it only marks a frame as waiting, and a timer of the view's
// own thread, ticking at display rate, asks for the paint. So a frame never meets the view while the interface
// thread builds, moves or resizes it.
class MetalView final : public QWidget {
public:
    MetalView(const QRect& frame, uint32_t handle, QWidget* parent = nullptr);
    ~MetalView() override;

    void setSession_handle(uint32_t handle);
    [[nodiscard]] uint32_t session_handle() const;

    // Zoom about the pivot, then move the picture by the translation; every value in picture pixels, the
    // translation's y counted upwards.
    void setTransform(float scale_x, float scale_y, float trans_x, float trans_y, float pivot_x, float pivot_y);

    // A copy of the latest frame (null before the first one).
    [[nodiscard]] QImage currentFrame() const;

    // For tests and benchmarks: frames copied out of the engine's callbacks, frames painted.
    [[nodiscard]] uint64_t frameCopies() const { return frameCopies_.load(); }
    [[nodiscard]] uint64_t paintedFrames() const { return paintedFrames_.load(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The timer ticks only while the view is on screen; a view shown again paints the frame that waited.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct FrameBuffer {
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
        bool originalSize = false;
        // Counts up with every frame written; the paint knows by it whether the front buffer is new.
        uint64_t serial = 0;
    };

    static void receive(void* context, uint32_t handle, uint32_t track, uint32_t flag, const uint8_t* rgba,
                        uint32_t width, uint32_t height);
    [[nodiscard]] QRectF pictureRect(QSizeF frame, bool originalSize) const;

    // Guards the handle, the transform and which buffer is which; never held while a frame is copied or drawn.
    mutable std::mutex mutex_;
    // Held by the engine's thread while it fills the back buffer.
    std::mutex writeMutex_;
    uint32_t handle_;
    FrameBuffer buffers_[3];
    FrameBuffer* back_ = &buffers_[0];
    FrameBuffer* ready_ = &buffers_[1];
    FrameBuffer* front_ = &buffers_[2];
    bool readyIsNew_ = false;
    // Set by the engine's thread when the middle buffer holds a frame not yet asked to be painted.
    std::atomic<bool> frameWaiting_{false};
    QTimer displayLink_;
    std::atomic<uint64_t> frameCopies_{0};
    std::atomic<uint64_t> paintedFrames_{0};
    uint64_t lastPaintedSerial_ = 0;
    uint64_t nextSerial_ = 0;
    float scaleX_ = 1, scaleY_ = 1, transX_ = 0, transY_ = 0, pivotX_ = 0, pivotY_ = 0;
};
