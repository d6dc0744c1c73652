#pragma once

#include <functional>
#include <memory>
#include <string>

// The no-device guide's two steps without their views: a turn shows the arriving step at once, hides the leaving
// one 0.3 s later and ignores further turns for 0.6 s; each turn reports a page view and a click.
class NoDeviceGuideModel final : public std::enable_shared_from_this<NoDeviceGuideModel> {
public:
    static constexpr double kStepSeconds = 0.3;
    static constexpr double kTurnSeconds = 0.6;

    // How a turn reaches the views.
    struct Steps {
        // Starts the slide: `forward` from step one to step two; the arriving step is shown first.
        std::function<void(bool forward)> startTurn;
        // Hides step one (true) or step two (false) once the slide has ended.
        std::function<void(bool stepOne)> hideStep;
    };

    explicit NoDeviceGuideModel(Steps steps) : steps_(std::move(steps)) {}

    [[nodiscard]] bool isTurningPage() const { return isTurningPage_; }
    // False when a turn is still under way.
    bool nextStep();
    bool previousStep();

    // "$AppViewScreen" with "$title" "home_guide" (step one) or "home_guide_mac_one".
    static void reportPageView(bool stepOne);
    // The account line with the user's phone number or e-mail put into every "()".
    [[nodiscard]] static std::string accountLine(const std::string& text, const std::string& value);

private:
    bool turn(bool forward);

    Steps steps_;
    bool isTurningPage_ = false;
};
