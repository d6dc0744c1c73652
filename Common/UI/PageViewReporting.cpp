#include "Common/UI/PageViewReporting.h"

namespace {
PageViewReporting::Reporter gReporter;
}

void PageViewReporting::setReporter(Reporter reporter) {
    gReporter = std::move(reporter);
}

void PageViewReporting::report(const std::string& eventId, const Params& params) {
    if (gReporter)
        gReporter(eventId, params);
}
