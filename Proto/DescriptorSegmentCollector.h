#pragma once

#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Collects the descriptor segments of one clipboard file task. The list is complete once as many distinct
// segments arrived as the owner's list response announced, whatever number the owner gave its first segment;
// segments may arrive before the response. A list past the cap is refused for good: what it held is let go and
// nothing of it is kept again, so a peer's announcement bounds nothing but our answer.
class DescriptorSegmentCollector final {
public:
    // Segments announced or held, and descriptors held, are each at most this many.
    static constexpr std::size_t kMaxDescriptors = 100000;

    enum class State { collecting, refused };

    // From the owner's list response.
    void setSegmentCount(uint32_t count);
    // A segment number that arrived before is ignored.
    void add(const VexoPb_ClipboardFileDescriptorSegment& segment);

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] std::size_t receivedSegments() const { return segments_.size(); }
    [[nodiscard]] std::size_t heldDescriptors() const { return heldDescriptors_; }
    // Every descriptor received, segments in ascending number.
    [[nodiscard]] std::vector<VexoPb_ClipboardFileDescriptor> descriptors() const;
    // The same, handed over once: the collector is empty afterwards.
    [[nodiscard]] std::vector<VexoPb_ClipboardFileDescriptor> takeDescriptors();

private:
    void refuse();

    State state_ = State::collecting;
    std::optional<uint32_t> segmentCount_;
    std::size_t heldDescriptors_ = 0;
    std::map<uint32_t, google::protobuf::RepeatedPtrField<VexoPb_ClipboardFileDescriptor>> segments_;
};
