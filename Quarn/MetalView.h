#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <mutex>

// The engine's render view: shows the latest frame of the room it belongs to, fitted into the view, or at its own
// pixel size when the render was started with render flag 1. Frames of other handles are ignored.
class MetalView final : public QWidget {
public:
    MetalView(const QRect& frame, uint32_t handle, QWidget* parent = nullptr);
    ~MetalView() override;

    void setSession_handle(uint32_t handle);
    [[nodiscard]] uint32_t session_handle() const;

    // Zoom about the pivot, then move the picture by the translation; every value in picture pixels, the
    // translation's y counted upwards.
    void setTransform(float scale_x, float scale_y, float trans_x, float trans_y, float pivot_x, float pivot_y);

    // A copy of the frame on show (null before the first one).
    [[nodiscard]] QImage currentFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void receive(void* context, uint32_t handle, uint32_t track, uint32_t flag, const uint8_t* rgba,
                        uint32_t width, uint32_t height);
    [[nodiscard]] QRectF pictureRect(const QImage& frame, bool originalSize) const;

    mutable std::mutex mutex_;
    uint32_t handle_;
    QImage frame_;
    bool originalSize_ = false;
    float scaleX_ = 1, scaleY_ = 1, transX_ = 0, transY_ = 0, pivotX_ = 0, pivotY_ = 0;
};
