#pragma once

#include "Ruvane/Animation.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace Ruvane {

class View;

// Basic animations on views' layers, run as one group: opacity and scale from one value to another, shown over the
// layer's model value while they run. When the group ends (or its animations are removed from a layer) the layer
// shows its model value again.
class LayerAnimationGroup final {
public:
    LayerAnimationGroup(double duration, Timing timing) : duration_(duration), timing_(timing) {}

    void opacity(View* view, double from, double to);
    void scale(View* view, double from, double to);
    std::shared_ptr<Animation> run(std::function<void()> completion = {});

private:
    struct Track {
        QPointer<View> view;
        bool isScale;
        double from;
        double to;
    };
    double duration_;
    Timing timing_;
    std::vector<Track> tracks_;
};

} // namespace Ruvane
