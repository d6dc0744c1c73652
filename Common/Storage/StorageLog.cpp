/*
 * Writes the line to standard error, adding the newline itself.
 */
#include "Common/Storage/StorageLog.h"

#include <cstdio>

void storageLogError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}
