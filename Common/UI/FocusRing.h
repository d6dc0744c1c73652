#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Shows where the keyboard focus is. While the user moves through a window with the keyboard, a ring lies around
// the control that holds the focus, as the desktop's own controls show theirs; a mouse press in the window puts the
// ring away until the keyboard moves the focus again. One per program, on the application object.
class FocusRing final : public QObject {
public:
    // A widget with this property set true never gets the ring: the remote picture takes every key for the device,
    // and a field that draws its own focus look needs no second one.
    static constexpr const char* kNoRingProperty = "velkorNoFocusRing";
    // A control drawn smaller than its widget names the part that is seen (a QRect in its own coordinates) and that
    // part's corner radius (a double), so the ring hugs what the user sees.
    static constexpr const char* kRingAreaProperty = "velkorFocusRingArea";
    static constexpr const char* kRingRadiusProperty = "velkorFocusRingRadius";
    // How far the ring reaches out from the control: what a control needs clear around it to be ringed cleanly.
    static constexpr int kRingWidth = 3;

    // Once per program: a second call finds the ring already on the application object.
    static void install();
    explicit FocusRing(QObject* parent);
    ~FocusRing() override;

    // The control the ring is drawn around now, if any.
    [[nodiscard]] QWidget* ringedWidget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Overlay;
    void follow(QWidget* widget);
    void place();
    [[nodiscard]] bool wantsRing(const QWidget* widget) const;

    QPointer<QWidget> target_;
    QPointer<Overlay> overlay_;
};
