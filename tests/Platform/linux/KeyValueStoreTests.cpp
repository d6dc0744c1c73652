/*
 * Sets integer limits, extreme doubles and a false flag in a FakeKeyValueStore through the typed
 * setters and expects the same values back, then looks at the raw bytes that setInt32 leaves under
 * its key.
 */
#include "Platform/KeyValueStore.h"
#include "Platform/fake/FakeKeyValueStore.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(KeyValueStoreTypedValues, RoundTripTheirLimits) {
    FakeKeyValueStore store;
    for (int32_t v : {std::numeric_limits<int32_t>::min(), -1, 0, 1, std::numeric_limits<int32_t>::max()}) {
        store.setInt32("i", v);
        EXPECT_EQ(store.int32Value("i"), v);
    }
    for (int64_t v : {std::numeric_limits<int64_t>::min(), int64_t(-1), std::numeric_limits<int64_t>::max()}) {
        store.setInt64("l", v);
        EXPECT_EQ(store.int64Value("l"), v);
    }
    for (double v : {-0.0, 1e-300, std::numeric_limits<double>::infinity()}) {
        store.setDouble("d", v);
        EXPECT_EQ(store.doubleValue("d"), v);
    }
    store.setBool("b", false);
    // The getter gives an optional, so a missing flag would not pass for a stored false.
    EXPECT_EQ(store.boolValue("b"), false);
    // Fixed little-endian layout, so stores move between machines unchanged.
    store.setInt32("i", 0x01020304);
    // The lowest byte, 0x04, comes first.
    EXPECT_EQ(store.data("i"), std::string("\x04\x03\x02\x01", 4));
}

} // namespace
