#include "Common/Tools/CmdHelper.h"
#include "Common/Tools/SystemCrashMonitor.h"
#include "tests/Common/Log/LogTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

using CmdHelperTest = LogTestFixture;

CmdHelper::Output output(const std::variant<CmdHelper::Output, Error>& result) {
    if (const auto* error = std::get_if<Error>(&result)) {
        ADD_FAILURE() << "unexpected error: " << error->description();
        return {};
    }
    return std::get<CmdHelper::Output>(result);
}

Error failure(const std::variant<CmdHelper::Output, Error>& result) {
    if (!std::holds_alternative<Error>(result)) {
        ADD_FAILURE() << "unexpected success: " << std::get<CmdHelper::Output>(result).text;
        return {};
    }
    return std::get<Error>(result);
}

CmdHelper::Output bash(const std::string& script) {
    return output(CmdHelper::runCommand("/bin/bash", {"-c", script}));
}

TEST_F(CmdHelperTest, StandardOutputComesBackTrimmedAtBothEndsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"echo hi", "hi"},
        {"printf '  \\t lead and trail \\n\\n\\n'", "lead and trail"},
        {"printf 'one\\n\\ntwo\\n'", "one\n\ntwo"},
        {"true", ""},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(bash(script).text, expected) << script;
}

TEST_F(CmdHelperTest, OutputWinsOverErrorOutputAndExitStatusIsReported) {
    const auto result = bash("echo out; echo err >&2; exit 3");

    EXPECT_EQ(result.text, "out");
    EXPECT_EQ(result.exitStatus, 3);
}

TEST_F(CmdHelperTest, OnlyErrorOutputIsAnExecCmdErrorThatIsLogged) {
    const Error error = failure(CmdHelper::runCommand("/bin/bash", {"-c", "ls /no/such/folder"}));

    EXPECT_TRUE(error.is(CmdHelper::CmdError::domain, CmdHelper::CmdError::execCmdError));
    EXPECT_THAT(error.description(), StartsWith("命令执行错误:/bin/bash [\"-c\", \"ls /no/such/folder\"] error: ls:"));
    EXPECT_THAT(error.description(), HasSubstr("/no/such/folder"));
    ASSERT_NE(error.payload<CmdHelper::CmdError::Details>(), nullptr);
    EXPECT_EQ(error.payload<CmdHelper::CmdError::Details>()->exitStatus, 2);
    const auto logged = systemLog->entries();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, error.description());
    EXPECT_EQ(logged[0].severity, SystemLog::Severity::error);
}

TEST_F(CmdHelperTest, AProgramThatCannotStartIsALaunchError) {
    const Error error = failure(CmdHelper::runCommand("/no/such/program", {}));

    EXPECT_TRUE(error.is(CmdHelper::launchErrorDomain, ENOENT));
}

TEST_F(CmdHelperTest, ArgumentsReachTheProgramUnparsed) {
    const auto result = output(CmdHelper::runCommand("/bin/echo", {"$HOME; touch x", "a  b", "`id`"}));

    EXPECT_EQ(result.text, "$HOME; touch x a  b `id`");
}

TEST_F(CmdHelperTest, FullPipesOnBothSidesDoNotStallTheChild) {
    // A megabyte on each stream, error output first: a reader that waited on standard output alone would hang.
    const auto result = bash("head -c 1048576 /dev/zero | tr '\\0' e >&2; head -c 1048576 /dev/zero | tr '\\0' o");

    EXPECT_EQ(result.text.size(), 1048576u);
    EXPECT_EQ(result.text.find_first_not_of('o'), std::string::npos);
}

TEST_F(CmdHelperTest, OutputThatIsNotUtf8ReadsAsEmpty) {
    const auto result = bash("printf 'ok\\xff\\xfe'");

    EXPECT_EQ(result.text, "");
}

TEST_F(CmdHelperTest, TheChildGetsDefaultSignalsEvenWhenThisProcessIgnoresSigpipe) {
    SystemCrashMonitor::ignoreBrokenPipe();

    // A writer into a closed pipe must die of SIGPIPE (status 141), not linger on write errors.
    const auto result = bash("yes | head -n 1; echo ${PIPESTATUS[0]}");

    EXPECT_EQ(result.text, "y\n141");
}

TEST_F(CmdHelperTest, ArgumentListIsWrittenAsQuotedTexts) {
    EXPECT_EQ(CmdHelper::describeArguments({}), "[]");
    EXPECT_EQ(CmdHelper::describeArguments({"-c", "say \"hi\"\n"}), "[\"-c\", \"say \\\"hi\\\"\\n\"]");
}

} // namespace
