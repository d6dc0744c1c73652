#pragma once

#include "Platform/Error.h"

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace Pindle {

using CustomLogger = std::function<void(const std::string&)>;

// The library log: "[Pindle] <file> <line> <function> \n<message>", handed on the main queue, in order, to the
// custom logger the program installed; dropped when there is none.
void pindleLog(std::string_view message, std::source_location where = std::source_location::current());
void pindleLogError(const Error& error, std::source_location where = std::source_location::current());
// The line as pindleLog writes it, from its parts.
[[nodiscard]] std::string pindleLogLine(std::string_view message, std::string_view file, std::string_view function,
                                        unsigned line);

// The module-wide copy of the custom logger; PindleAppConfig writes it.
void setModuleLogger(CustomLogger logger);
[[nodiscard]] CustomLogger moduleLogger();

// An identifier in a log line: its first four characters, the rest hidden.
[[nodiscard]] std::string maskedIdentifier(std::string_view identifier);

} // namespace Pindle
