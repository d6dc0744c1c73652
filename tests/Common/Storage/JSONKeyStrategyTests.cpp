#include "Common/Storage/JSONKeyStrategy.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

TEST(JSONKeyStrategy, SnakeCaseOfCodingKeys) {
    const std::pair<const char*, const char*> cases[] = {
        {"index", "index"},
        {"fileName", "file_name"},
        {"transferUrl", "transfer_url"},
        {"lastTransferedByte", "last_transfered_byte"},
        {"uuidSting", "uuid_sting"},
        {"sendSuccess", "send_success"},
        {"myURLProperty", "my_url_property"},
        {"file2Name", "file2_name"},
        {"", ""},
    };
    for (const auto& [camel, snake] : cases) {
        EXPECT_EQ(JSONKeyStrategy::toSnakeCase(camel), snake) << camel;
    }
}

TEST(JSONKeyStrategy, CamelCaseOfStoredKeys) {
    const std::pair<const char*, const char*> cases[] = {
        {"file_name", "fileName"},
        {"last_transfered_byte", "lastTransferedByte"},
        // Keys without an inner underscore stay as they are, so camel-case spellings read too.
        {"fileName", "fileName"},
        {"index", "index"},
        {"_private_key_", "_privateKey_"},
        {"a__b", "aB"},
        {"___", "___"},
        {"FILE_NAME", "fileName"},
    };
    for (const auto& [snake, camel] : cases) {
        EXPECT_EQ(JSONKeyStrategy::fromSnakeCase(snake), camel) << snake;
    }
}

TEST(JSONKeyStrategy, ConvertsEveryDepthButNotValues) {
    rapidjson::Document doc;
    doc.Parse(R"({"transferType":{"remote":{}},"status":{"sendSuccess":{}},)"
              R"("fileInfos":[{"relPath":"a/fileName","resumePoint":3}]})");
    ASSERT_TRUE(JSONKeyStrategy::convertToSnakeCase(doc, doc.GetAllocator()));
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    EXPECT_STREQ(buffer.GetString(), R"({"transfer_type":{"remote":{}},"status":{"send_success":{}},)"
                                     R"("file_infos":[{"rel_path":"a/fileName","resume_point":3}]})");
}

TEST(JSONKeyStrategy, RefusesValuesNestedDeeperThanARecord) {
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "[";
    for (int i = 0; i < 200; ++i)
        deep += "]";
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(deep.c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_FALSE(JSONKeyStrategy::convertFromSnakeCase(doc, doc.GetAllocator()));
}

} // namespace
