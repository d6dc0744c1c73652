/*
 * Checks the region list's model without any widgets: loading and sorting the resource, dividing
 * it into sections, searching and choosing. The fixture writes JSON to a scratch file and hands
 * its path to the model, while a missing path selects the program's built-in list. A search
 * replaces the two sections with one that has no header, and clearing it restores them. A choice
 * goes to the shared LoginManager and then shows up in the close counter.
 */
#include "Module/Login/National/ViewModel/RegionSelectViewModel.h"
#include "Resources/Localizable.h"
#include "tests/Module/Login/LoginTestFixture.h"

#include <gmock/gmock.h>

namespace {

class RegionPicker : public LoginTest {
protected:
    // Each call overwrites the same file, so a model has to be built before the next text is
    // written.
    std::filesystem::path resource(const std::string& text) {
        const auto file = scratch / "ctcode.txt";
        ScratchFolder::write(file, text);
        return file;
    }
    static std::vector<std::string> codes(const std::vector<CountryCode>& list) {
        std::vector<std::string> found;
        for (const auto& entry : list)
            found.push_back(entry.code);
        return found;
    }
    int closed = 0;
};

// The codes differ from the sort keys on purpose. B and C share the key A and stay in file order,
// followed by A with the key B, which gives B, C, A. The hot list is not sorted by key, or it
// would read C, A.
const char* kThree = R"([
  {"code":"A","name_cn":"甲","name_en":"Alpha","first_pinyin":"B","is_hot":true},
  {"code":"B","name_cn":"乙","name_en":"Beta","first_pinyin":"A","is_hot":false},
  {"code":"C","name_cn":"丙","name_en":"Gamma","first_pinyin":"A","is_hot":true}
])";

TEST_F(RegionPicker, HotRegionsKeepTheirOrderAndAllRegionsSortStablyByTheirKey) {
    RegionSelectViewModel model([this] { ++closed; }, resource(kThree));
    EXPECT_THAT(codes(model.hotCountryCodes()), testing::ElementsAre("A", "C"));
    EXPECT_THAT(codes(model.allCountryCodes()), testing::ElementsAre("B", "C", "A"));
    EXPECT_EQ(model.numberOfSections(), 2);
    EXPECT_EQ(model.numberOfItems(0), 2);
    EXPECT_EQ(model.numberOfItems(1), 3);
    EXPECT_EQ(model.headerText(0), Localizable::RegionSelect::Section::hot());
    EXPECT_EQ(model.row(1, 2).code, "A");
    // Index 3 is one past the last of three rows; the model answers with a blank entry instead of
    // failing.
    EXPECT_EQ(model.row(1, 3).code, "") << "outside the list";
}

TEST_F(RegionPicker, AnyFlawInTheResourceEmptiesTheWholeList) {
    // The flaws are, in order: no is_hot, a numeric code, a numeric is_hot, an object in place of
    // the array, and text that is not JSON. The two sections remain even when nothing could be
    // loaded.
    for (const char* flawed : {R"([{"code":"1","name_cn":"x","name_en":"x","first_pinyin":"x"}])",
                               R"([{"code":1,"name_cn":"x","name_en":"x","first_pinyin":"x","is_hot":true}])",
                               R"([{"code":"1","name_cn":"x","name_en":"x","first_pinyin":"x","is_hot":1}])",
                               R"({"code":"1"})", "not json"}) {
        RegionSelectViewModel model({}, resource(flawed));
        EXPECT_TRUE(model.allCountryCodes().empty()) << flawed;
        EXPECT_EQ(model.numberOfSections(), 2);
        EXPECT_EQ(model.numberOfItems(0), 0);
    }
    RegionSelectViewModel missing({}, scratch / "none.txt");
    EXPECT_TRUE(missing.allCountryCodes().empty());
}

TEST_F(RegionPicker, SearchMatchesCodesAndShownNamesCaseSensitively) {
    RegionSelectViewModel model({}, std::nullopt);
    ASSERT_GT(model.allCountryCodes().size(), 20u) << "the program's own list";
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    model.updateSearch("Chin");
    EXPECT_TRUE(model.isSearching);
    EXPECT_EQ(model.numberOfSections(), 1);
    // During a search the header has no value at all, and its height is 0, so the single section
    // starts directly with its rows.
    EXPECT_FALSE(model.headerText(0));
    EXPECT_EQ(model.headerHeight(), 0);
    std::vector<std::string> names;
    for (int i = 0; i < model.numberOfItems(0); ++i)
        names.push_back(model.row(0, i).name);
    EXPECT_THAT(names, testing::Contains("Chinese Mainland"));
    model.updateSearch("chin");
    EXPECT_EQ(model.numberOfItems(0), 0);
    model.updateSearch("中国");
    EXPECT_EQ(model.numberOfItems(0), 0) << "the Chinese names are not searched in English";
    // A code matches when it contains the text anywhere, so 886 is found as well. Codes are stored
    // without the plus sign, which is why "+86" finds nothing below.
    model.updateSearch("86");
    EXPECT_THAT(codes(model.searchResults()), testing::UnorderedElementsAre("86", "886"));
    model.updateSearch("+86");
    EXPECT_TRUE(model.searchResults().empty());
    model.updateSearch("");
    EXPECT_FALSE(model.isSearching);
    EXPECT_EQ(model.numberOfSections(), 2);
}

TEST_F(RegionPicker, ChoosingARowSetsTheRegionAndClosesThePicker) {
    RegionSelectViewModel model([this] { ++closed; }, resource(kThree));
    model.updateSearch("Gam");
    // Row indexes refer to the search results while a search is on: "Gam" leaves only Gamma, so
    // row 0 has the code C.
    model.selectRegion(model.row(0, 0).code);
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "C");
    EXPECT_EQ(closed, 1);
    // With an empty close callback the region is still set, and there is simply nothing to close.
    RegionSelectViewModel orphan({}, resource(kThree));
    orphan.selectRegion("B");
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "B");
}

} // namespace
