#include "Ruvane/AttributedString.h"

#include <algorithm>

namespace Ruvane {

void TextAttributes::merge(const TextAttributes& over) {
    if (over.font)
        font = over.font;
    if (over.foregroundColor)
        foregroundColor = over.foregroundColor;
    if (over.alignment)
        alignment = over.alignment;
    if (over.lineHeight)
        lineHeight = over.lineHeight;
    if (over.underline)
        underline = over.underline;
    if (over.link)
        link = over.link;
}

AttributedString::AttributedString(QString text, TextAttributes attributes) : text_(std::move(text)) {
    if (!text_.isEmpty())
        runs_.push_back({0, length(), std::move(attributes)});
}

TextAttributes AttributedString::attributesAt(int index) const {
    for (const auto& run : runs_) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    return {};
}

void AttributedString::split(int at) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (at > run.start && at < run.start + run.length) {
            Run tail{at, run.start + run.length - at, run.attributes};
            run.length = at - run.start;
            runs_.insert(runs_.begin() + static_cast<long>(i) + 1, tail);
            return;
        }
    }
}

void AttributedString::coalesce() {
    std::vector<Run> merged;
    for (auto& run : runs_) {
        if (run.length <= 0)
            continue;
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    runs_ = std::move(merged);
}

void AttributedString::addAttributes(const TextAttributes& attributes, int start, int len) {
    const int from = std::clamp(start, 0, length());
    const int to = std::clamp(start + std::max(0, len), from, length());
    if (from == to)
        return;
    split(from);
    split(to);
    for (auto& run : runs_) {
        if (run.start >= from && run.start + run.length <= to)
            run.attributes.merge(attributes);
    }
    coalesce();
}

void AttributedString::append(const AttributedString& other) {
    const int offset = length();
    text_ += other.text_;
    for (Run run : other.runs_) {
        run.start += offset;
        runs_.push_back(run);
    }
    coalesce();
}

} // namespace Ruvane
