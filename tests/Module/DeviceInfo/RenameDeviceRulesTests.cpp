// The rename sheet's text rules and its request model.

#include "Extension/String+Helpers.h"
#include "Module/DeviceInfo/RenameDeviceTextRules.h"
#include "Module/DeviceInfo/RenameDeviceViewModel.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

// Saving is allowed from 1 to 40 characters as a reader sees them, not bytes or code points. Three
// spaces count as three and can be saved; 40 is the last accepted length.
TEST(RenameDeviceRules, CounterColourAndSaveByCharactersAsSeen) {
    // Two code points in eight bytes, a hand and its skin tone, which count as one character.
    const std::string thumbsUpDark = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";
    // Three emoji held together by two zero-width joiners: 18 bytes, one character.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    // A plain letter followed by a combining accent, so two of them are 6 bytes but count as 2.
    const std::string eAcute = "e\xCC\x81";
    struct Case {
        std::string text;
        std::string counter;
        bool save;
    };
    const Case cases[] = {
        {"", "0/40", false},
        {"Office", "6/40", true},
        {thumbsUpDark, "1/40", true},
        {family, "1/40", true},
        {eAcute + eAcute, "2/40", true},
        {"   ", "3/40", true},
        {std::string(40, 'a'), "40/40", true},
        {std::string(45, 'a'), "45/40", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenameDeviceTextRules::counterText(c.text), c.counter) << c.text;
        EXPECT_EQ(RenameDeviceTextRules::saveEnabled(c.text), c.save) << c.text;
        // The colour follows the save rule and not only the upper limit, so an empty name also
        // gets the "full" colour.
        EXPECT_EQ(RenameDeviceTextRules::counterColor(c.text),
                  c.save ? "Black_85" : "color-edit-computer-name-input-full")
            << c.text;
    }
}

TEST(RenameDeviceRules, FiftyEmojiWithModifiersCountFiftyAndCannotBeSaved) {
    const std::string thumbsUpDark = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += thumbsUpDark;
    // 400 bytes and 100 code points count as 50, and the counter shows the real number instead of
    // stopping at 40.
    EXPECT_EQ(RenameDeviceTextRules::count(fifty), 50);
    EXPECT_EQ(RenameDeviceTextRules::counterText(fifty), "50/40");
    EXPECT_FALSE(RenameDeviceTextRules::saveEnabled(fifty));
    // The limits of the helpers: asking for no characters gives an empty string, and an empty
    // string counts 0.
    EXPECT_EQ(firstGraphemes("abc", 0), "");
    EXPECT_EQ(graphemeCount(""), 0);
}

TEST(RenameDeviceModel, ReportsSuccessOrTheError) {
    struct Case {
        std::optional<Error> failure;
        std::string outcome;
    };
    for (const auto& c : {Case{std::nullopt, "done"}, Case{Error("api", 9, "no"), "error 9"}}) {
        std::vector<std::string> sent;
        // The service is a lambda that records each request and settles at once with the outcome
        // of the case.
        auto model = std::make_shared<RenameDeviceViewModel>([&](const std::string& id, const std::string& alias) {
            sent.push_back(id + "=" + alias);
            return c.failure ? Promise<DataResponse<DeviceModel>>::rejected(*c.failure)
                             : Promise<DataResponse<DeviceModel>>::fulfilled({});
        });
        std::string outcome;
        model->editDeviceNameFinishHandler = [&] { outcome = "done"; };
        model->dataErrorHandler = [&](const Error& e) { outcome = "error " + std::to_string(e.code()); };
        model->requestEditDeviceName("d1", " Office ");
        testLoop().drain();
        // Exactly one request is sent, and the alias keeps its outer spaces: the model passes the
        // text on untrimmed.
        EXPECT_EQ(sent, (std::vector<std::string>{"d1= Office "}));
        EXPECT_EQ(outcome, c.outcome);
    }
}

} // namespace
