/*
 * Runs sample strings through the input rules for phone numbers, code boxes and e-mail addresses
 * and compares the answers. The phone rules reply with a replacement text, so their typing test
 * feeds each reply back in as the field's next content, while the other two give a plain yes or
 * no. No widget or event loop is involved, and each test stands alone.
 */
#include "Module/Login/BrenvikOversea/View/Login/EmailInputRules.h"
#include "Module/Login/National/View/CodeInput/CodeInputRules.h"
#include "Module/Login/National/View/Login/PhoneNumberRules.h"

#include <gtest/gtest.h>

namespace {

// What the field shows after typing `typed` one character at a time into an empty field.
std::string typeInto(const PhoneNumberRules& rules, const std::string& typed) {
    std::string field;
    for (char c : typed) {
        const auto answer = rules.isPartialStringValid(field + c);
        EXPECT_FALSE(answer.valid) << "the proposal itself is never taken";
        if (answer.replacement)
            field = *answer.replacement;
    }
    // A refused character leaves the field as it was: at "123 4567 8901" a further 2 proposes "123
    // 4567 89012", gets no replacement and changes nothing.
    return field;
}

TEST(PhoneNumberRules, TypingGroupsTheDigitsThreeFourFour) {
    PhoneNumberRules rules;
    EXPECT_EQ(typeInto(rules, "123"), "123");
    EXPECT_EQ(typeInto(rules, "1234"), "123 4");
    EXPECT_EQ(typeInto(rules, "1234567"), "123 4567");
    EXPECT_EQ(typeInto(rules, "12345678"), "123 4567 8");
    EXPECT_EQ(typeInto(rules, "12345678901"), "123 4567 8901");
    EXPECT_EQ(typeInto(rules, "123456789012"), "123 4567 8901") << "a twelfth digit is refused";
}

TEST(PhoneNumberRules, EditsAreRefusedTrimmedOrTakenAsTheyStand) {
    struct Case {
        std::string proposed;
        // nullopt means the edit is refused and the old text stays, while an empty string is an
        // accepted answer that clears the field.
        std::optional<std::string> shown;
    };
    PhoneNumberRules rules;
    const std::vector<Case> cases = {
        {"12345678901", "12345678901"}, // pasted: no blanks added
        {"123 4567 89012", std::nullopt},
        {"123a", std::nullopt},
        {"12.3", std::nullopt},
        {"123 ", "123"},
        {"123 4 ", "123 4"},
        {"123", "123"},
        {"", ""},
        {"+86", "+86"},
        {"-", std::nullopt},
        {"1+2", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto answer = rules.isPartialStringValid(c.proposed);
        EXPECT_FALSE(answer.valid);
        EXPECT_EQ(answer.replacement, c.shown) << "'" << c.proposed << "'";
    }
}

TEST(CodeInputRules, ABoxHoldsNothingOrOneDigit) {
    for (const char* allowed : {"", "0", "5", "9"})
        EXPECT_TRUE(CodeInputRules::isPartialStringValid(allowed)) << allowed;
    // Longer input is refused whole, not cut to its first digit.
    for (const char* refused : {"a", "+", " ", "-", "55", "123456", "+5"})
        EXPECT_FALSE(CodeInputRules::isPartialStringValid(refused)) << refused;
}

TEST(EmailInputRules, TypingAndTheAddressPattern) {
    for (const char* accepted : {"a.b-c_d@ex-ample.co", "x1@y.org", "A@b.cd"})
        EXPECT_TRUE(EmailInputRules::isValidEmail(accepted)) << accepted;
    for (const char* refused : {"_a@b.co", "a@b.c", "a@b.c1", "a@@b.co", "ab.co", "", "a b@c.co", "a@b.co "})
        EXPECT_FALSE(EmailInputRules::isValidEmail(refused)) << refused;

    EXPECT_TRUE(EmailInputRules::isPartialStringValid(""));
    EXPECT_TRUE(EmailInputRules::isPartialStringValid("a.b-c_d@ex"));
    // The limit while typing lies at 64 characters, so the 65th is refused. A half-written address
    // has to pass here, or nobody could type one.
    EXPECT_TRUE(EmailInputRules::isPartialStringValid(std::string(64, 'a')));
    EXPECT_FALSE(EmailInputRules::isPartialStringValid(std::string(65, 'a')));
    for (const char* refused : {"a b", "a+b", "ä", "a\n"})
        EXPECT_FALSE(EmailInputRules::isPartialStringValid(refused)) << refused;
}

} // namespace
