/*
 * Checks the text helpers behind a log line: cutting a compiler's function signature down to a
 * short name, a path down to its file name, and a level to its word.
 */
#include "Common/Log/LogLevel.h"
#include "Common/Log/LogTextFormatter.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTextFormatterTest, ShortFunctionNameOfCompilerSignatures) {
    // The signatures follow both GCC and Clang spelling, such as {anonymous} and (anonymous
    // namespace). Return type, scope, template arguments and parameters go, a lambda takes the
    // name of the function around it, operators stay whole, and text without parentheses comes
    // back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"int main()", "main()"},
        {"void Foo::bar()", "bar()"},
        {"void ns::Foo<T>::bar(int, std::vector<T>) [with T = int]", "bar()"},
        {"ns::Foo<int>::bar(int, std::vector<int, std::allocator<int> >)::<lambda()>", "bar()"},
        {"ns::Foo<int>::make()::<lambda(int)>", "make()"},
        {"bool ns::Foo<T>::operator<(const ns::Foo<T>&) const [with T = int]", "operator<()"},
        {"void ns::Foo<T>::operator()() [with T = int]", "operator()()"},
        {"ns::Foo::operator bool() const", "operator bool()"},
        {"std::map<int, int> ns::table(const char*)", "table()"},
        {"const char* Foo::name() const", "name()"},
        {"void {anonymous}::helper(int)", "helper()"},
        {"void (anonymous namespace)::helper(int)", "helper()"},
        {"static void Log::info(LogMessage)", "info()"},
        {"already a name", "already a name"},
    };
    for (const auto& [signature, expected] : cases)
        EXPECT_EQ(LogTextFormatter::shortFunctionName(signature), expected) << signature;
}

TEST(LogTextFormatterTest, FileNameIsTheTextAfterTheLastSlash) {
    EXPECT_EQ(LogTextFormatter::fileName("/x/y/AppDelegate.cpp"), "AppDelegate.cpp");
    EXPECT_EQ(LogTextFormatter::fileName("AppDelegate.cpp"), "AppDelegate.cpp");
    EXPECT_EQ(LogTextFormatter::fileName("dir/"), "");
}

TEST(LogTextFormatterTest, OnlyTheFiveLevelsHaveWords) {
    EXPECT_EQ(LogTextFormatter::levelWord(spdlog::level::err), "error");
    EXPECT_EQ(LogTextFormatter::levelWord(spdlog::level::trace), "verbose");
    EXPECT_EQ(LogTextFormatter::levelWord(spdlog::level::critical), "");
    // This overload takes one level bit; 3 is two bits at once and so has no word.
    EXPECT_EQ(levelWord(4), "info");
    EXPECT_EQ(levelWord(3), "");
}

} // namespace
