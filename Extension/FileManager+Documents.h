#pragma once

#include <filesystem>

// The user's documents folder (xdg-user-dirs DOCUMENTS, else ~/Documents); it may not exist yet.
[[nodiscard]] std::filesystem::path documentsDirectory();
