#pragma once

#include <functional>
#include <source_location>
#include <string_view>

// The one place where platform and foundation code write a diagnostic line. Until the program installs a sink
// (its logging facade), lines go to standard error.
enum class DiagnosticLevel { error, warning, info };

using DiagnosticSink =
    std::function<void(DiagnosticLevel level, std::string_view message, const std::source_location& where)>;

void diagnosticLog(DiagnosticLevel level, std::string_view message,
                   std::source_location where = std::source_location::current());

// An empty sink restores the standard-error writer. Returns the sink it replaced.
DiagnosticSink setDiagnosticSink(DiagnosticSink sink);
