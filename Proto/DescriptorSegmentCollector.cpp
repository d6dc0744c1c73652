#include "Proto/DescriptorSegmentCollector.h"

void DescriptorSegmentCollector::setSegmentCount(uint32_t count) {
    if (state_ == State::refused)
        return;
    if (count > kMaxDescriptors) {
        refuse();
        return;
    }
    segmentCount_ = count;
}

void DescriptorSegmentCollector::add(const VexoPb_ClipboardFileDescriptorSegment& segment) {
    if (state_ == State::refused || segments_.count(segment.segment_id()) > 0)
        return;
    const auto count = std::size_t(segment.file_descs_size());
    if (segments_.size() + 1 > kMaxDescriptors || heldDescriptors_ + count > kMaxDescriptors) {
        refuse();
        return;
    }
    segments_.emplace(segment.segment_id(), segment.file_descs());
    heldDescriptors_ += count;
}

bool DescriptorSegmentCollector::isComplete() const {
    return state_ == State::collecting && segmentCount_.has_value() && segments_.size() >= *segmentCount_;
}

std::vector<VexoPb_ClipboardFileDescriptor> DescriptorSegmentCollector::descriptors() const {
    std::vector<VexoPb_ClipboardFileDescriptor> all;
    all.reserve(heldDescriptors_);
    for (const auto& [number, descriptors] : segments_) {
        all.insert(all.end(), descriptors.begin(), descriptors.end());
    }
    return all;
}

std::vector<VexoPb_ClipboardFileDescriptor> DescriptorSegmentCollector::takeDescriptors() {
    std::vector<VexoPb_ClipboardFileDescriptor> all;
    all.reserve(heldDescriptors_);
    for (auto& [number, descriptors] : segments_) {
        for (auto& descriptor : descriptors)
            all.push_back(std::move(descriptor));
    }
    segments_.clear();
    heldDescriptors_ = 0;
    return all;
}

void DescriptorSegmentCollector::refuse() {
    state_ = State::refused;
    segmentCount_.reset();
    segments_.clear();
    heldDescriptors_ = 0;
}
