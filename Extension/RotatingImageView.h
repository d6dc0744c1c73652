#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ruvane {
class Animation;
}

// An image view that can spin its image about its centre, for loading indicators. Time comes from the dispatch
// clock, so a spin can be stepped by hand in tests. Like every animation of the kit it draws frames only while it
// can be seen: hidden, covered or in a minimised window it costs nothing, and it shows at the right angle again
// when it is next drawn.
class RotatingImageView final : public QWidget {
public:
    explicit RotatingImageView(QWidget* parent = nullptr);
    ~RotatingImageView() override;

    void setPixmap(const QPixmap& pixmap);
    [[nodiscard]] const QPixmap& pixmap() const { return pixmap_; }

    // A turn every `duration` seconds until stopped; a second start while spinning is ignored.
    void startInfiniteRotation(double duration, bool clockwise);
    // Ends that spin; without one it does nothing.
    void stopInfiniteRotation();
    [[nodiscard]] bool isRotating() const { return infinite_.has_value(); }

    // A clockwise spin that its owner ends with removeRotation(); a second start while it runs is ignored.
    void startRotation(double duration);
    void removeRotation();
    [[nodiscard]] bool hasRotation() const { return plain_.has_value(); }

    // The angle the image is drawn at now, in degrees clockwise.
    [[nodiscard]] double angle() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Spin {
        double start;
        double duration;
        bool clockwise;
    };
    void updateTicking();

    QPixmap pixmap_;
    std::optional<Spin> infinite_;
    std::optional<Spin> plain_;
    std::shared_ptr<Ruvane::Animation> ticker_;
};
