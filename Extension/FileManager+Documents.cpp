#include "Extension/FileManager+Documents.h"
#include "Platform/Paths.h"

std::filesystem::path documentsDirectory() {
    return Paths::documents();
}
