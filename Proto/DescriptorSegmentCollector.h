#pragma once

#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Collects the descriptor segments of one clipboard file task. The list is complete once as many distinct
// segments arrived as the owner's list response announced, whatever number the owner gave its first segment;
// segments may arrive before the response.
class DescriptorSegmentCollector final {
public:
    // From the owner's list response.
    void setSegmentCount(uint32_t count) { segmentCount_ = count; }
    // A segment number that arrived before is ignored.
    void add(const VexoPb_ClipboardFileDescriptorSegment& segment);

    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] std::size_t receivedSegments() const { return segments_.size(); }
    // Every descriptor received, segments in ascending number.
    [[nodiscard]] std::vector<VexoPb_ClipboardFileDescriptor> descriptors() const;

private:
    std::optional<uint32_t> segmentCount_;
    std::map<uint32_t, google::protobuf::RepeatedPtrField<VexoPb_ClipboardFileDescriptor>> segments_;
};
