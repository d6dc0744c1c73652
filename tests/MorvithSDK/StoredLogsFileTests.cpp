#include "MorvithSDK/StoredLogsFile.h"

#include <gtest/gtest.h>

using namespace Morvith;

TEST(MorvithStoredLogsFile, BatchesSurviveTheFileInOrder) {
    const std::vector<std::string> batches = {
        R"([{"event":"a","extra":{},"error":{"code":0,"msg":"ok"}}])",
        std::string(300, 'x'),
        std::string("\0\xff\x01", 3),
        "",
    };
    const std::string file = StoredLogsFile::encode(batches);
    EXPECT_NE(file.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_EQ(StoredLogsFile::decode(file), batches);
}

TEST(MorvithStoredLogsFile, ReadsListsWrittenByOtherWriters) {
    const char* file = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- two batches -->
<array>
	<data>
	W10=
	</data>
	<data>WzFd</data>
</array>
</plist>
)";
    EXPECT_EQ(StoredLogsFile::decode(file), (std::vector<std::string>{"[]", "[1]"}));
    EXPECT_EQ(StoredLogsFile::decode("<plist version=\"1.0\"><array/></plist>"), std::vector<std::string>{});
}

TEST(MorvithStoredLogsFile, AnythingButAnArrayOfDataIsRefused) {
    const char* refused[] = {
        "<plist version=\"1.0\"><dict><key>a</key><data>W10=</data></dict></plist>",
        "<plist version=\"1.0\"><array><data>W10=</data><string>x</string></array></plist>",
        "<plist version=\"1.0\"><array><data>W10=</data></array>",
        "<plist version=\"1.0\"><array><data>W10</data></array></plist>",
        "<plist version=\"1.0\"><array><data>W10=</data></array></plist><plist/>",
        "bplist00\x01\x02",
        "",
    };
    for (const char* text : refused)
        EXPECT_FALSE(StoredLogsFile::decode(text)) << text;
}
