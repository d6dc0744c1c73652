#pragma once

#include <string_view>

// The operating system's log. Entries carry only the message text; the severity decides where the system files
// them and what it keeps.
class SystemLog {
public:
    enum class Severity { error, warning, info, debug };

    virtual ~SystemLog() = default;

    // Callable from any thread.
    virtual void write(Severity severity, std::string_view message) = 0;
};
