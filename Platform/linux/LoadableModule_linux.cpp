#include "Platform/LoadableModule.h"

#include "Platform/DiagnosticLog.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace LoadableModule {

namespace {

std::vector<std::filesystem::path> candidates(const std::string& fileName, const std::string& buildPath) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        found.push_back(program.parent_path().parent_path() / "lib" / fileName);
    if (!buildPath.empty())
        found.emplace_back(buildPath);
    return found;
}

} // namespace

void* entry(const std::string& fileName, const std::string& buildPath, const char* entryName) {
    std::string reasons;
    for (const auto& candidate : candidates(fileName, buildPath)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            reasons += std::string(" ") + (reason ? reason : candidate.string());
            continue;
        }
        if (void* symbol = dlsym(handle, entryName))
            return symbol;
        reasons += " " + candidate.string() + " has no entry point";
        dlclose(handle);
    }
    diagnosticLog(DiagnosticLevel::error, "The module " + fileName + " could not be loaded:" +
                                              (reasons.empty() ? std::string(" not found") : reasons));
    return nullptr;
}

} // namespace LoadableModule
