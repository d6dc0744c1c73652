#pragma once

#include "Dravin/DravinRequest.h"

#include <string>
#include <vector>

// Writes down every report a task makes, in order.
class RecordingDelegate final : public Dravin::DravinTaskDelegate {
public:
    std::vector<std::string> events;
    std::vector<Dravin::DravinTaskError> failures;
    std::optional<Dravin::HeaderFields> successHeaders;
    std::vector<Dravin::DravinProgress> progress;
    std::optional<bool> retryAnswer;

    void didUploadSuccess(Dravin::DravinTask&, const Dravin::DravinTaskResponseBody& body,
                          const Dravin::HeaderFields& headers) override {
        events.push_back("success " + body.url);
        successHeaders = headers;
    }
    void didUpdateProgress(Dravin::DravinTask&, const Dravin::DravinProgress& p) override { progress.push_back(p); }
    void didFailedWithError(Dravin::DravinTask&, const Dravin::DravinTaskError& error) override {
        events.push_back("failure " + std::to_string(error.errorCode()));
        failures.push_back(error);
    }
    bool shouldRetry(Dravin::DravinTask& task, const Error& error, std::uint64_t count) override {
        events.push_back("shouldRetry " + std::to_string(count));
        return retryAnswer ? *retryAnswer : DravinTaskDelegate::shouldRetry(task, error, count);
    }
    void didCancel(Dravin::DravinTask&) override { events.push_back("cancel"); }
};
