/*
 * Declares the storage error output; callers pass lines without a newline.
 */
#pragma once

#include <string>

void storageLogError(const std::string& line);
