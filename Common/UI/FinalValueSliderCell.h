#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QSlider;

// Watches a slider so its owner can refuse a drag before it starts and learns the value once, when the mouse is
// released, instead of at every step.
class FinalValueSliderCell : public QObject {
public:
    explicit FinalValueSliderCell(QSlider* slider);

    std::function<void(double value)> onEndTracking;
    std::function<bool()> canTracking;

    [[nodiscard]] QSlider* slider() const { return slider_; }
    // Whether a drag may start now.
    bool startTracking();
    void stopTracking(bool mouseIsUp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QSlider> slider_;
    // Compared only, never dereferenced: the filter also sees the events a dying slider sends, when it is no
    // longer a QSlider and the guarded pointer must not be read.
    const QObject* const watched_;
    bool tracking_ = false;
    bool releasing_ = false;
};
