#pragma once

#include <memory>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

class SystemLog;

// Hands the bare message text to the system log, with the severity of its level.
class SystemLogSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    explicit SystemLogSink(std::shared_ptr<SystemLog> log);

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

private:
    std::shared_ptr<SystemLog> log_;
};
