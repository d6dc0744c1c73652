#include "Common/Tools/JsonCodable.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileConflictHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferType.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferTaskModel, ConflictAnswersRoundTripAsOneEmptyMember) {
    const std::pair<FileTransferFileConflictHandle, const char*> cases[] = {
        {FileTransferFileConflictHandle::none, R"({"none":{}})"},
        {FileTransferFileConflictHandle::override, R"({"override":{}})"},
        {FileTransferFileConflictHandle::reserve, R"({"reserve":{}})"},
        {FileTransferFileConflictHandle::skip, R"({"skip":{}})"},
        {FileTransferFileConflictHandle::resusm, R"({"resusm":{}})"},
    };
    for (const auto& [handle, text] : cases) {
        auto encoded = json::encode(handle);
        ASSERT_TRUE(encoded);
        EXPECT_EQ(encoded.value(), text);
        auto decoded = json::decode<FileTransferFileConflictHandle>(std::string_view(text));
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(decoded.value(), handle);
    }
}

TEST(TransferTaskModel, ConflictAnswerDecodingCountsOnlyKnownCases) {
    auto withUnknown = json::decode<FileTransferFileConflictHandle>(std::string_view(R"({"x":1,"skip":{"y":2}})"));
    ASSERT_TRUE(withUnknown);
    EXPECT_EQ(withUnknown.value(), FileTransferFileConflictHandle::skip);

    for (const char* text : {R"({"skip":{},"reserve":{}})", R"({})", R"({"resume":{}})"}) {
        auto decoded = json::decode<FileTransferFileConflictHandle>(std::string_view(text));
        ASSERT_FALSE(decoded) << text;
        EXPECT_EQ(decoded.error().code(), json::typeMismatch) << text;
        EXPECT_EQ(decoded.error().description(), "Invalid number of keys found, expected one.") << text;
    }
    for (const char* text : {R"("skip")", R"({"skip":1})", R"({"skip":null})"})
        EXPECT_FALSE(json::decode<FileTransferFileConflictHandle>(std::string_view(text))) << text;
}

TEST(TransferTaskModel, DirectionsComeFromTheirExactText) {
    EXPECT_EQ(fromRawValue<FileTransferType>("upload"), FileTransferType::upload);
    EXPECT_EQ(fromRawValue<FileTransferType>("download"), FileTransferType::download);
    EXPECT_EQ(fromRawValue<FileTransferType>("Upload"), std::nullopt);
    EXPECT_EQ(fromRawValue<FileTransferType>("DOWNLOAD"), std::nullopt);
    EXPECT_EQ(json::encode(FileTransferType::download).value(), R"("download")");
}

TEST(TransferTaskModel, ConflictAnswersMapToTheWireChoices) {
    EXPECT_EQ(conflictChoice(FileTransferFileConflictHandle::reserve), ConflictChoice::keepBoth);
    EXPECT_EQ(conflictChoice(FileTransferFileConflictHandle::resusm), ConflictChoice::resume);
    EXPECT_EQ(conflictChoice(FileTransferFileConflictHandle::skip), ConflictChoice::skip);
}

} // namespace
