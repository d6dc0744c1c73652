/*
 * Maps each spdlog level to a system log severity and passes the unformatted payload on.
 */
#include "Common/Log/SystemLogSink.h"

#include "Platform/SystemLog.h"

SystemLogSink::SystemLogSink(std::shared_ptr<SystemLog> log) : log_(std::move(log)) {}

void SystemLogSink::sink_it_(const spdlog::details::log_msg& message) {
    SystemLog::Severity severity = SystemLog::Severity::debug;
    switch (message.level) {
    case spdlog::level::critical:
    case spdlog::level::err:
        severity = SystemLog::Severity::error;
        break;
    case spdlog::level::warn:
        severity = SystemLog::Severity::warning;
        break;
    case spdlog::level::info:
        severity = SystemLog::Severity::info;
        break;
    // Trace, debug and any other level not named above end up as debug.
    default:
        severity = SystemLog::Severity::debug;
    }
    // The payload is a view without a promised terminating null, so its size travels with it.
    log_->write(severity, std::string_view(message.payload.data(), message.payload.size()));
}
