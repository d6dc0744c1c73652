#include "Pindle/Base/PindleLog.h"

#include "Platform/DispatchQueue.h"

#include <mutex>

namespace Pindle {

namespace {

std::mutex gMutex;
CustomLogger gLogger;

std::string_view lastPathComponent(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The bare name of the calling function: no return type, qualifiers or parameters.
std::string_view bareFunctionName(std::string_view signature) {
    const size_t open = signature.find('(');
    std::string_view head = signature.substr(0, open);
    const size_t start = head.find_last_of(" :");
    return start == std::string_view::npos ? head : head.substr(start + 1);
}

} // namespace

std::string pindleLogLine(std::string_view message, std::string_view file, std::string_view function, unsigned line) {
    std::string text = "[Pindle] ";
    text += lastPathComponent(file);
    text += ' ';
    text += std::to_string(line);
    text += ' ';
    text += function;
    text += " \n";
    text += message;
    return text;
}

void pindleLog(std::string_view message, std::source_location where) {
    CustomLogger logger = moduleLogger();
    if (!logger)
        return;
    std::string line = pindleLogLine(message, where.file_name(), bareFunctionName(where.function_name()), where.line());
    DispatchQueue::main().async([logger = std::move(logger), line = std::move(line)] { logger(line); });
}

void pindleLogError(const Error& error, std::source_location where) {
    pindleLog(error.description(), where);
}

void setModuleLogger(CustomLogger logger) {
    std::lock_guard lock(gMutex);
    gLogger = std::move(logger);
}

CustomLogger moduleLogger() {
    std::lock_guard lock(gMutex);
    return gLogger;
}

std::string maskedIdentifier(std::string_view identifier) {
    return std::string(identifier.substr(0, 4)) + "****";
}

} // namespace Pindle
