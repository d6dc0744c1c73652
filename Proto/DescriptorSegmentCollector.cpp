#include "Proto/DescriptorSegmentCollector.h"

void DescriptorSegmentCollector::add(const VexoPb_ClipboardFileDescriptorSegment& segment) {
    segments_.try_emplace(segment.segment_id(), segment.file_descs());
}

bool DescriptorSegmentCollector::isComplete() const {
    return segmentCount_.has_value() && segments_.size() >= *segmentCount_;
}

std::vector<VexoPb_ClipboardFileDescriptor> DescriptorSegmentCollector::descriptors() const {
    std::vector<VexoPb_ClipboardFileDescriptor> all;
    for (const auto& [number, descriptors] : segments_) {
        all.insert(all.end(), descriptors.begin(), descriptors.end());
    }
    return all;
}
