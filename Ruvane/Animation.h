#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class Timer;

namespace Ruvane {

// Pacing curves of animations; `standard` is the one used when a group names none.
enum class Timing { linear, easeIn, easeOut, easeInEaseOut, standard };

// Progress 0…1 in time mapped through the curve.
[[nodiscard]] double applyTiming(Timing timing, double t);

// One running animation group on the dispatch clock. Every step sees progress 0 at once, the curve's progress on
// each frame, and exactly 1 when the duration has passed; then the completion runs. Tests drive it with the manual
// clock of the main loop.
class Animation final : public std::enable_shared_from_this<Animation> {
public:
    using Step = std::function<void(double progress)>;

    static constexpr double kFrameInterval = 1.0 / 60.0;

    static std::shared_ptr<Animation> run(double duration, Timing timing, std::vector<Step> steps,
                                          std::function<void()> completion = {});
    // Repeats for ever, each cycle of `period` seconds from progress 0 to 1, until cancelled.
    static std::shared_ptr<Animation> repeating(double period, Timing timing, std::vector<Step> steps);

    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Frames are drawn only while `view` can be seen: not while it or a parent is hidden, while it lies outside its
    // parents' bounds or under an opaque sibling, nor while its window is minimised or not shown. Time goes on
    // meanwhile (the end still lands on its deadline); the view's next paint brings the frames back. A repeating
    // animation whose view is gone stops.
    void drawsIn(QWidget* view);

    // Stops where it is: no final step and no completion.
    void cancel();
    [[nodiscard]] bool isRunning() const { return running_; }
    [[nodiscard]] double duration() const { return duration_; }

private:
    Animation(double duration, Timing timing, std::vector<Step> steps, std::function<void()> completion);
    void apply(double t);
    void finish();
    void startFrames();
    void frame();
    void resumeFrames();

    double duration_;
    Timing timing_;
    double start_ = 0;
    bool running_ = true;
    bool repeats_ = false;
    std::vector<Step> steps_;
    std::function<void()> completion_;
    std::unique_ptr<Timer> frames_;
    bool drawsInView_ = false;
    QPointer<QWidget> view_;
    QPointer<QObject> resume_;
};

// Collects the changes of one group before it starts, like an animation context.
class AnimationGroup final {
public:
    explicit AnimationGroup(double duration, Timing timing = Timing::standard) : duration_(duration), timing_(timing) {}

    void add(Animation::Step step) { steps_.push_back(std::move(step)); }
    std::shared_ptr<Animation> run(std::function<void()> completion = {});

private:
    double duration_;
    Timing timing_;
    std::vector<Animation::Step> steps_;
};

// Whether any of the view could be on the screen now (the test of drawsIn).
[[nodiscard]] bool canBeSeen(const QWidget& view);

[[nodiscard]] inline double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

} // namespace Ruvane
