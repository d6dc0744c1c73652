/*
 * Divides the count by 1024 at most three times; 1536 gives "1.50 KB", and a negative count stays
 * in KB.
 */
#include "Extension/Double+Text.h"
#include "Extension/Int64+ByteSize.h"

std::string byteSizeText(std::int64_t count) {
    double size = static_cast<double>(count) / 1024.0;
    const char* unit = "KB";
    if (size >= 1024.0) {
        size /= 1024.0;
        unit = "MB";
        if (size >= 1024.0) {
            size /= 1024.0;
            unit = "GB";
        }
    }
    return fixedText(size, 2) + " " + unit;
}
