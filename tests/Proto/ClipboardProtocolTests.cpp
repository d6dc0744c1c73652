#include "HexBytes.h"
#include "Proto/ClipboardProtocol.h"
#include "Proto/DescriptorSegmentCollector.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using C = ClipboardProtocol;

VexoPb_ClipboardFormat peerFormat(uint32_t id, const std::string& name) {
    VexoPb_ClipboardFormat format;
    format.set_id(id);
    format.set_name(name);
    return format;
}

TEST(ClipboardProtocol, OwnFormatsAsAnnounced) {
    EXPECT_EQ(toHex(PbCodec::encode(C::format(ClipboardFormatKind::unicodeText))), "08 0D");
    EXPECT_EQ(toHex(PbCodec::encode(C::format(ClipboardFormatKind::html))),
              toHex(hexBytes("08 EA 1A 12 0B \"HTML Format\"")));
    EXPECT_EQ(C::format(ClipboardFormatKind::fileDescriptors).name(), "FileGroupDescriptorW");
    EXPECT_EQ(C::format(ClipboardFormatKind::fileContents).id(), 7878u);
    EXPECT_EQ(C::format(ClipboardFormatKind::bitmap).name(), "");
}

TEST(ClipboardProtocol, PeerFormatsByNumberThenName) {
    EXPECT_EQ(C::recognize(peerFormat(1, "")), ClipboardFormatKind::text8);
    EXPECT_EQ(C::recognize(peerFormat(8, "")), ClipboardFormatKind::bitmap);
    EXPECT_EQ(C::recognize(peerFormat(13, "HTML Format")), ClipboardFormatKind::unicodeText);
    EXPECT_EQ(C::recognize(peerFormat(49322, "HTML Format")), ClipboardFormatKind::html);
    EXPECT_EQ(C::recognize(peerFormat(49158, "FileGroupDescriptorW")), ClipboardFormatKind::fileDescriptors);
    EXPECT_EQ(C::recognize(peerFormat(49159, "FileContents")), ClipboardFormatKind::fileContents);
    EXPECT_EQ(C::recognize(peerFormat(3434, "")), ClipboardFormatKind::unknown);
    EXPECT_EQ(C::recognize(peerFormat(2, "Rich Text Format")), ClipboardFormatKind::unknown);

    EXPECT_EQ(C::askedFormat(3434), ClipboardFormatKind::html);
    EXPECT_EQ(C::askedFormat(13), ClipboardFormatKind::unicodeText);
    EXPECT_EQ(C::askedFormat(5656), ClipboardFormatKind::unknown);
}

TEST(ClipboardProtocol, BlockKeysAndCounts) {
    EXPECT_EQ(C::blockKey(7, 13, 300), "7_13_300");
    EXPECT_EQ(C::blockCount(0), 0);
    EXPECT_EQ(C::blockCount(1), 1);
    EXPECT_EQ(C::blockCount(131072), 1);
    EXPECT_EQ(C::blockCount(131073), 2);
}

TEST(ClipboardProtocol, BlocksSliceTheDataFromOne) {
    std::string data(131072 * 2 + 5, 'a');
    data[131072] = 'b';
    data[262144] = 'c';
    EXPECT_EQ(C::block(data, 1).size(), 131072u);
    EXPECT_EQ(C::block(data, 2).front(), 'b');
    EXPECT_EQ(C::block(data, 3), "caaaa");
    EXPECT_TRUE(C::block(data, 0).empty());
    EXPECT_TRUE(C::block(data, 4).empty());
    EXPECT_TRUE(C::block(data, -1).empty());

    VexoPb_ClipboardDataBlock first;
    first.set_block_key("k");
    first.set_block_id(1);
    first.set_data(std::string(C::block(data, 1)));
    EXPECT_EQ(toHex(PbCodec::encode(first).substr(0, 9)), "0A 01 6B 10 01 1A 80 80 08");
}

TEST(ClipboardProtocol, SegmentsOfFifteenHundredDescriptors) {
    EXPECT_EQ(C::segmentCount(0), 0u);
    EXPECT_EQ(C::segmentCount(1500), 1u);
    EXPECT_EQ(C::segmentCount(1501), 2u);
    EXPECT_EQ(C::segmentRange(1501, 0), (std::pair<std::size_t, std::size_t>{0, 1500}));
    EXPECT_EQ(C::segmentRange(1501, 1), (std::pair<std::size_t, std::size_t>{1500, 1501}));
    EXPECT_EQ(C::segmentRange(1501, 2), (std::pair<std::size_t, std::size_t>{1501, 1501}));
}

TEST(ClipboardProtocol, ContentsPiecesAndResults) {
    EXPECT_EQ(C::contentsPieceLength(1000000, 0), 358400u);
    EXPECT_EQ(C::contentsPieceLength(1000000, 716800), 283200u);
    EXPECT_EQ(C::contentsPieceLength(1000000, 1000000), 0u);
    EXPECT_EQ(C::contentsPieceLength(10, 20), 0u);

    EXPECT_TRUE(C::succeeded(vexo_pb::CB_SUCCEEDED));
    EXPECT_FALSE(C::succeeded(vexo_pb::CB_UNSPECIFIED));
    EXPECT_FALSE(C::succeeded(vexo_pb::CB_FAILED));
    EXPECT_FALSE(C::succeeded(7));
    EXPECT_TRUE(C::isFolder(16));
    EXPECT_TRUE(C::isFolder(16 | 32));
    EXPECT_FALSE(C::isFolder(128));
}

TEST(ClipboardProtocol, TaskNumbersAvoidThoseInUse) {
    std::set<uint32_t> used;
    for (int i = 0; i < 50; ++i) {
        used.insert(C::newTaskNumber([&](uint32_t n) { return used.contains(n); }));
    }
    EXPECT_EQ(used.size(), 50u);
}

VexoPb_ClipboardFileDescriptorSegment segment(uint32_t id, std::initializer_list<const char*> names) {
    VexoPb_ClipboardFileDescriptorSegment s;
    s.set_task_id(9);
    s.set_segment_id(id);
    for (const char* name : names) {
        s.add_file_descs()->set_file_name(name);
    }
    return s;
}

std::vector<std::string> names(const DescriptorSegmentCollector& collector) {
    std::vector<std::string> out;
    for (const auto& descriptor : collector.descriptors()) {
        out.push_back(descriptor.file_name());
    }
    return out;
}

TEST(DescriptorSegmentCollector, CompleteWhenEveryAnnouncedSegmentArrivedWhateverTheBase) {
    for (uint32_t base : {0u, 1u}) {
        DescriptorSegmentCollector collector;
        collector.setSegmentCount(2);
        collector.add(segment(base + 1, {"c"}));
        EXPECT_FALSE(collector.isComplete());
        collector.add(segment(base + 1, {"again"}));
        EXPECT_FALSE(collector.isComplete()) << "a repeated segment is not a new one";
        collector.add(segment(base, {"a", "b"}));
        EXPECT_TRUE(collector.isComplete());
        EXPECT_EQ(names(collector), (std::vector<std::string>{"a", "b", "c"}));
    }
}

TEST(DescriptorSegmentCollector, SegmentsBeforeTheListResponse) {
    DescriptorSegmentCollector collector;
    collector.add(segment(0, {"a"}));
    EXPECT_FALSE(collector.isComplete()) << "the count is not known yet";
    collector.setSegmentCount(1);
    EXPECT_TRUE(collector.isComplete());

    DescriptorSegmentCollector empty;
    empty.setSegmentCount(0);
    EXPECT_TRUE(empty.isComplete());
    EXPECT_TRUE(empty.descriptors().empty());
}

TEST(DescriptorSegmentCollector, ListsPastTheCapAreRefusedAndLetGo) {
    constexpr std::size_t kCap = DescriptorSegmentCollector::kMaxDescriptors;
    struct Case {
        const char* name;
        uint32_t announced;
        std::size_t segments; // each of `each` descriptors but the last, which has `last`
        int each;
        int last;
        bool refused;
    };
    const std::vector<Case> cases{
        {"the cap in segments of 1500", 67, 67, 1500, 1000, false},
        {"one descriptor past the cap", 67, 67, 1500, 1001, true},
        {"an announcement past the cap", uint32_t(kCap) + 1, 0, 0, 0, true},
        {"as many segments as the cap", uint32_t(kCap), kCap, 0, 1, false},
        {"one segment past the cap", uint32_t(kCap) + 1, kCap + 1, 0, 0, true},
        {"one segment holding more than the cap", 1, 1, 0, int(kCap) + 1, true},
    };
    for (const auto& c : cases) {
        DescriptorSegmentCollector collector;
        collector.setSegmentCount(c.announced);
        for (std::size_t i = 0; i < c.segments; ++i) {
            VexoPb_ClipboardFileDescriptorSegment s;
            s.set_segment_id(uint32_t(i));
            for (int n = 0; n < (i + 1 == c.segments ? c.last : c.each); ++n)
                s.add_file_descs()->set_file_name("f");
            collector.add(s);
        }
        EXPECT_EQ(collector.state() == DescriptorSegmentCollector::State::refused, c.refused) << c.name;
        EXPECT_EQ(collector.isComplete(), !c.refused) << c.name;
        EXPECT_LE(collector.heldDescriptors(), kCap) << c.name;
        if (c.refused) {
            EXPECT_EQ(collector.receivedSegments(), 0u) << c.name;
            EXPECT_EQ(collector.heldDescriptors(), 0u) << c.name;
        }
    }
}

TEST(DescriptorSegmentCollector, AListIsHandedOverOnce) {
    DescriptorSegmentCollector collector;
    collector.setSegmentCount(2);
    collector.add(segment(2, {"c"}));
    collector.add(segment(1, {"a", "b"}));
    const auto taken = collector.takeDescriptors();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].file_name(), "a");
    EXPECT_EQ(taken[2].file_name(), "c");
    EXPECT_EQ(collector.heldDescriptors(), 0u);
    EXPECT_TRUE(collector.descriptors().empty());
}

} // namespace
