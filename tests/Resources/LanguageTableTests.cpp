#include "Platform/Bundle.h"
#include "Resources/LanguageTable.h"
#include "Resources/LocalizedTable.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageTable, ReadsPairsEscapesAndComments) {
    const auto table = LanguageTable::parse("/* block\n comment */\n"
                                            "\"a\" = \"one\"; // line comment\n"
                                            "\"b.c\"=\"say \\\"hi\\\"\\n\\\\\";\n"
                                            "\"中\" = \"文\";");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(table->at("a"), "one");
    EXPECT_EQ(table->at("b.c"), "say \"hi\"\n\\");
    EXPECT_EQ(table->at("中"), "文");
    EXPECT_TRUE(LanguageTable::parse("")->empty());
}

TEST(LanguageTable, AMalformedTableGivesNothing) {
    for (const char* text :
         {"\"a\" = \"one\"", "\"a\" \"one\";", "\"a\" = one;", "\"a\" = \"\\q\";", "/* open", "\"a\" = \"open;"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LanguageTable::parse(text));
    }
}

// The program's own English folder read at run time says what the built-in table says.
TEST(LanguageTable, TheEnglishFolderAgreesWithTheBuiltInTable) {
    const auto folder = Bundle::main()->pathForResource("en", "lproj");
    ASSERT_TRUE(folder);
    const auto table = LanguageTable::parse(ScratchFolder::read(*folder / "Localizable.strings"));
    ASSERT_TRUE(table);
    const auto builtIn = LocalizedTable::builtInEntries();
    ASSERT_EQ(table->size(), builtIn.size());
    for (const auto& entry : builtIn) {
        const auto found = table->find(entry.key);
        ASSERT_NE(found, table->end()) << entry.key;
        EXPECT_EQ(found->second, entry.text) << entry.key;
    }
}

TEST(LanguageTable, LooksUpTheFolderAttachedToTheMainBundle) {
    ScratchFolder resources;
    ScratchFolder::write(resources / "de.lproj/Localizable.strings", "\"Alert.yes\" = \"Ja\";\n");
    ScratchFolder::write(resources / "xx.lproj/Localizable.strings", "\"Alert.yes\" = broken\n");
    const auto bundle = Bundle::main();
    EXPECT_FALSE(LanguageTable::lookupInMainBundle("Alert.yes")) << "no folder attached";
    bundle->setLanguageBundle(resources / "de.lproj");
    EXPECT_EQ(LanguageTable::lookupInMainBundle("Alert.yes"), "Ja");
    EXPECT_FALSE(LanguageTable::lookupInMainBundle("Alert.no"));
    bundle->setLanguageBundle(resources / "xx.lproj");
    EXPECT_FALSE(LanguageTable::lookupInMainBundle("Alert.yes")) << "an unreadable table gives no texts";
    bundle->setLanguageBundle(std::nullopt);
}

} // namespace
