#include "HexBytes.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <cmath>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

TEST(PbEquality, FloatsCompareNumerically) {
    VexoPb_TouchEventPoint negativeZero;
    negativeZero.set_x(-0.0f);
    VexoPb_TouchEventPoint zero;
    EXPECT_EQ(negativeZero, zero);
    EXPECT_EQ(vexo_pb::Hash{}(negativeZero), vexo_pb::Hash{}(zero));

    VexoPb_Screen nan;
    nan.set_dpr(std::nan(""));
    EXPECT_FALSE(nan == nan) << "a NaN equals nothing, not even itself";
    const VexoPb_Screen copy = nan;
    EXPECT_NE(copy, nan);
}

TEST(PbEquality, MapsAreEqualInAnyOrder) {
    VexoPb_BexaSetting a;
    VexoPb_BexaSetting b;
    for (int i = 0; i < 20; ++i) {
        (*a.mutable_map_key_value())["k" + std::to_string(i)] = "v" + std::to_string(i);
        (*b.mutable_map_key_value())["k" + std::to_string(19 - i)] = "v" + std::to_string(19 - i);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(vexo_pb::Hash{}(a), vexo_pb::Hash{}(b));

    // the same keys bound differently, and the same values under other keys
    VexoPb_BexaSetting c = a;
    (*c.mutable_map_key_value())["k3"] = "other";
    EXPECT_NE(a, c);
    VexoPb_BexaSetting d;
    (*d.mutable_map_key_value())["x"] = "1";
    VexoPb_BexaSetting e;
    (*e.mutable_map_key_value())["y"] = "1";
    EXPECT_NE(d, e);

    // decoded from entries on the wire in the other order
    VexoPb_BexaSetting wireAB;
    VexoPb_BexaSetting wireBA;
    ASSERT_TRUE(PbCodec::decode(hexBytes("22 06 0A 01 61 12 01 31 22 06 0A 01 62 12 01 32"), wireAB));
    ASSERT_TRUE(PbCodec::decode(hexBytes("22 06 0A 01 62 12 01 32 22 06 0A 01 61 12 01 31"), wireBA));
    EXPECT_EQ(wireAB, wireBA);
    // an entry that the peer wrote without key and value
    VexoPb_BexaSetting shortEntry;
    ASSERT_TRUE(PbCodec::decode(hexBytes("22 00"), shortEntry));
    ASSERT_EQ(shortEntry.map_key_value_size(), 1);
    EXPECT_EQ(shortEntry.map_key_value().at(""), "");
}

TEST(PbEquality, PresenceCountsForMessageFieldsAndOneofs) {
    VexoPb_RpcResponse absent;
    VexoPb_RpcResponse presentZero;
    presentZero.mutable_response_header();
    EXPECT_NE(absent, presentZero);
    EXPECT_EQ(absent.response_header().request_id(), presentZero.response_header().request_id());

    VexoPb_SimpleAction unset;
    VexoPb_SimpleAction valueZero;
    valueZero.set_value(0);
    EXPECT_NE(unset, valueZero);

    VexoPb_SystemStateChange lock;
    lock.mutable_sd_state();
    VexoPb_SystemStateChange cursor;
    cursor.mutable_cursor_shape();
    EXPECT_NE(lock, cursor);
}

TEST(PbEquality, UnknownFieldsCountByteForByte) {
    VexoPb_CaptureSettingRequest a;
    VexoPb_CaptureSettingRequest b;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 02 68 01"), a));
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 02 68 02"), b));
    EXPECT_NE(a, b);
    VexoPb_CaptureSettingRequest c;
    ASSERT_TRUE(PbCodec::decode(hexBytes("68 01 08 02"), c));
    EXPECT_EQ(a, c);
    EXPECT_EQ(vexo_pb::Hash{}(a), vexo_pb::Hash{}(c));

    VexoPb_QuitSuperScreenRequest empty;
    VexoPb_QuitSuperScreenRequest withUnknown;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 01"), withUnknown));
    EXPECT_NE(empty, withUnknown);
}

TEST(PbEquality, EqualValuesHashAlikeInUnorderedContainers) {
    std::unordered_set<VexoPb_FileEntry, vexo_pb::Hash> entries;
    VexoPb_FileEntry entry;
    entry.set_name("a");
    entry.set_entry_type(vexo_pb::FT_File);
    entries.insert(entry);
    VexoPb_FileEntry same;
    ASSERT_TRUE(PbCodec::decode(PbCodec::encode(entry), same));
    EXPECT_EQ(entries.count(same), 1u);
    same.set_size(1);
    EXPECT_EQ(entries.count(same), 0u);
}

TEST(PbEquality, CopiesAreIndependentValues) {
    VexoPb_Screen screen;
    screen.set_id(1);
    VexoPb_Screen copy = screen;
    copy.set_id(2);
    EXPECT_EQ(screen.id(), 1);

    VexoPb_BexaSettingRange range;
    range.mutable_render_list()->set_key("r");
    VexoPb_BexaSettingRange decodedInto = range;
    ASSERT_TRUE(PbCodec::decode(hexBytes("08 05"), decodedInto));
    EXPECT_EQ(range.render_list().key(), "r");
    EXPECT_EQ(decodedInto.vm_index(), 5);
}

} // namespace
