#include "Platform/DiagnosticLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::mutex gMutex;
DiagnosticSink gSink;

void writeToStandardError(DiagnosticLevel level, std::string_view message, const std::source_location& where) {
    const char* word = level == DiagnosticLevel::error     ? "error"
                       : level == DiagnosticLevel::warning ? "warning"
                                                           : "info";
    std::string_view file = where.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    std::string line = std::string(word) + ": " + std::string(message) + " (" + std::string(file) + ":" +
                       std::to_string(where.line()) + ")\n";
    std::fputs(line.c_str(), stderr);
}

} // namespace

void diagnosticLog(DiagnosticLevel level, std::string_view message, std::source_location where) {
    DiagnosticSink sink;
    {
        std::lock_guard lock(gMutex);
        sink = gSink;
    }
    if (sink)
        sink(level, message, where);
    else
        writeToStandardError(level, message, where);
}

DiagnosticSink setDiagnosticSink(DiagnosticSink sink) {
    std::lock_guard lock(gMutex);
    gSink.swap(sink);
    return sink;
}
