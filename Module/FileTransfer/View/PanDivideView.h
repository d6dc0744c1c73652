#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FileTransfer/View/FileTransferStatusTrackingProtocol.h"

#include <QPointF>
#include <QPointer>
#include <functional>

// The thin strip along the top of the transfer list. It reports the pointer entering and leaving it to its
// delegate, and a press-and-drag on it as a pan whose translation grows upward; the handler may reset the
// translation once it has used it.
class PanDivideView final : public BaseView {
public:
    // The phases of a drag, numbered as the owner's height rules name them.
    enum class PanState { began = 1, changed = 2, ended = 3, cancelled = 4 };

    class PanGesture {
    public:
        [[nodiscard]] PanState state() const { return state_; }
        // Vertical distance since the press or the last reset; positive upward.
        [[nodiscard]] double translation() const { return translation_; }
        void setTranslation(double translation);
        // Where the pointer is now, in the window's coordinates.
        [[nodiscard]] QPointF locationInWindow() const { return location_; }

    private:
        friend class PanDivideView;
        PanState state_ = PanState::began;
        double translation_ = 0;
        double anchorY_ = 0;
        QPointF location_;
    };

    explicit PanDivideView(QWidget* parent = nullptr);

    // Held weakly when the delegate is a QObject.
    void setDelegate(FileTransferStatusTrackingProtocol* delegate);
    [[nodiscard]] FileTransferStatusTrackingProtocol* delegate() const;

    std::function<void(PanGesture&)> handlePanGesture;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void report(PanState state, QPointF windowPoint);

    FileTransferStatusTrackingProtocol* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    PanGesture gesture_;
};
