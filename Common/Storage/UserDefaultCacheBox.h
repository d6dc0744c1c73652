#pragma once

#include <optional>

// The in-memory copy of one setting, shared by every copy of the setting. Empty means not loaded; for a setting
// whose value is itself optional, "loaded with nothing" and "not loaded" stay distinct.
template <class T> struct UserDefaultCacheBox { std::optional<T> wrappedValue; };
