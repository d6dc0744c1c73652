#pragma once

#include "Platform/Error.h"

#include <string>

// An error as the clipboard's log lines show it: its description, or for an error raised without one its domain
// and code in a sentence.
[[nodiscard]] inline std::string clipboardErrorText(const Error& error) {
    if (!error.description().empty())
        return error.description();
    return "The operation couldn\u2019t be completed. (" + error.domain() + " error " + std::to_string(error.code()) +
           ".)";
}
