#include "Platform/linux/SystemLog_linux.h"

#include <climits>
#include <syslog.h>

LinuxSystemLog::LinuxSystemLog(std::string identity) : identity_(std::move(identity)) {
    ::openlog(identity_.c_str(), LOG_PID, LOG_USER);
}

LinuxSystemLog::~LinuxSystemLog() {
    ::closelog();
}

void LinuxSystemLog::write(Severity severity, std::string_view message) {
    int priority = LOG_INFO;
    switch (severity) {
    case Severity::error:
        priority = LOG_ERR;
        break;
    case Severity::warning:
        priority = LOG_WARNING;
        break;
    case Severity::info:
        priority = LOG_INFO;
        break;
    case Severity::debug:
        priority = LOG_DEBUG;
        break;
    }
    // The message is data, never a format.
    const int length = message.size() > INT_MAX ? INT_MAX : static_cast<int>(message.size());
    ::syslog(priority, "%.*s", length, message.data());
}
