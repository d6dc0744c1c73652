#include "Proto/PbSequenceStamper.h"

#include "Platform/Clock.h"
#include "Proto/VexoPb.h"

#include <cmath>

namespace {

int64_t wholeSeconds(double wallTime) {
    if (!std::isfinite(wallTime)) {
        return 0;
    }
    // 2^63 as a double; anything at or past it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (wallTime >= kLimit) {
        return INT64_MAX;
    }
    if (wallTime <= -kLimit) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(wallTime);
}

} // namespace

void PbSequenceStamper::stamp(VexoPb_Message& envelope, double wallTime) {
    envelope.set_seq(sentPbSeq_);
    sentPbSeq_ = sentPbSeq_ >= kLargestSeq ? 0 : sentPbSeq_ + 1;
    envelope.set_timestamp(wholeSeconds(wallTime));
}

void PbSequenceStamper::stamp(VexoPb_Message& envelope) {
    stamp(envelope, Clock::current().wallTime());
}
