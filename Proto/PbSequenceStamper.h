#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstdint>

// Stamps outgoing envelopes with the sender's sequence number and the sending time. Every sender (a connection
// room, a control window's event manager) owns one and counts on its own; it is used from one queue only.
class PbSequenceStamper final {
public:
    // The counter never reaches the largest int64: after this value the next envelope carries 0 again.
    static constexpr int64_t kLargestSeq = 9223372036854775806;

    explicit PbSequenceStamper(int64_t sentPbSeq = 0) : sentPbSeq_(sentPbSeq) {}

    // "seq" becomes the counter, which then moves on; "timestamp" becomes wallTime in whole seconds since 1970,
    // truncated. Any earlier seq and timestamp are replaced; the case and the unknown fields stay.
    void stamp(VexoPb_Message& envelope, double wallTime);
    // The same at the current time of the dispatch layer's clock.
    void stamp(VexoPb_Message& envelope);

    [[nodiscard]] int64_t sentPbSeq() const { return sentPbSeq_; }

private:
    int64_t sentPbSeq_;
};
