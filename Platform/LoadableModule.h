#pragma once

#include <string>

// Parts that pull in many libraries (the web engine, the sound server, game controllers, TIFF) live in modules
// loaded when first needed, so a start does not pay for them. A module is built with the program and found beside
// its libraries once installed (<root>/lib), else where the build made it.
namespace LoadableModule {

// The address of `entryName` in the module `fileName`. The module stays loaded for the life of the process. Null,
// with the reason logged, when it cannot be found or loaded.
[[nodiscard]] void* entry(const std::string& fileName, const std::string& buildPath, const char* entryName);

} // namespace LoadableModule
