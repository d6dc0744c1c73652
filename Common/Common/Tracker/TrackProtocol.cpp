#include "Common/Common/Tracker/TrackProtocol.h"

#include "Pindle/Core/PindleEvent.h"

void TrackProtocol::track() const {
    Pindle::AnyValue::Map params;
    for (auto& [key, value] : eventParams())
        params.insert_or_assign(key, std::move(value));
    Pindle::PindleEvent::create(eventName(), std::move(params))->push();
}
