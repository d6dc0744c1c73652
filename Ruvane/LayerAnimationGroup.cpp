#include "Ruvane/LayerAnimationGroup.h"

#include "Ruvane/View.h"

#include <atomic>
#include <string>

namespace Ruvane {

void LayerAnimationGroup::opacity(View* view, double from, double to) {
    tracks_.push_back({view, false, from, to});
}

void LayerAnimationGroup::scale(View* view, double from, double to) {
    tracks_.push_back({view, true, from, to});
}

std::shared_ptr<Animation> LayerAnimationGroup::run(std::function<void()> completion) {
    static std::atomic<unsigned> counter{0};
    const std::string key = "group-" + std::to_string(counter++);
    std::vector<Animation::Step> steps;
    for (const Track& track : tracks_) {
        steps.push_back([track](double t) {
            if (!track.view)
                return;
            const double value = lerp(track.from, track.to, t);
            if (track.isScale)
                track.view->layerEffect()->setPresentationScale(value);
            else
                track.view->layerEffect()->setPresentationOpacity(value);
        });
    }
    auto tracks = tracks_;
    auto animation =
        Animation::run(duration_, timing_, std::move(steps), [tracks, key, completion = std::move(completion)] {
            for (const Track& track : tracks) {
                if (!track.view)
                    continue;
                if (track.isScale)
                    track.view->layerEffect()->setPresentationScale(std::nullopt);
                else
                    track.view->layerEffect()->setPresentationOpacity(std::nullopt);
                track.view->forgetAnimation(key);
            }
            if (completion)
                completion();
        });
    for (const Track& track : tracks_) {
        if (track.view)
            track.view->addAnimation(key, animation);
    }
    return animation;
}

} // namespace Ruvane
