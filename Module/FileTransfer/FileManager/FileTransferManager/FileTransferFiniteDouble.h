#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cmath>

// A stored double (seconds left of a transfer): one that is not finite is written as 0 rather than making the
// whole transfer list unwritable.
struct FileTransferFiniteDouble {
    double value = 0;

    FileTransferFiniteDouble(double v = 0) : value(v) {}
    operator double() const { return value; }
};

template <> struct json::Codec<FileTransferFiniteDouble> {
    static bool decode(Node node, FileTransferFiniteDouble& out, Decoder& decoder) {
        return Codec<double>::decode(node, out.value, decoder);
    }
    static void encode(Writer& writer, FileTransferFiniteDouble value) {
        writer.number(std::isfinite(value.value) ? value.value : 0.0);
    }
};
