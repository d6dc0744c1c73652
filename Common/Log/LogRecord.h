#pragma once

#include "Common/Log/LogLevel.h"

#include <string>

// One call of the facade on its way to the loggers.
struct LogRecord {
    LogLevel level = LogLevel::info;
    unsigned line = 0;
    // Texts of a call site captured by the compiler live for the whole run and are not copied.
    const char* siteFunction = nullptr;
    const char* siteFile = nullptr;
    // Texts given by hand are copied.
    std::string function;
    std::string file;
    std::string message;
};
