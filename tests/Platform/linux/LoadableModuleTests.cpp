// Finding and loading the modules the program opens when first needed.

#include "Platform/DiagnosticLog.h"
#include "Platform/LoadableModule.h"
#include "Platform/TiffModule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Case {
    // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::string fileName;
    std::string buildPath;
    const char* entryName;
    const char* logged; // nothing: the entry is found and nothing is logged
};

class LoadableModuleTest : public testing::TestWithParam<Case> {};

// Collects the diagnostic messages during one call of LoadableModule::entry and compares result
// and log with the case.
TEST_P(LoadableModuleTest, GivesTheEntryOrLogsWhyNot) {
    const Case& c = GetParam();
    std::vector<std::string> lines;
    // The new sink writes into the local vector above, so it may be installed only while that
    // vector lives.
    auto previous = setDiagnosticSink(
        [&](DiagnosticLevel, std::string_view message, const auto&) { lines.emplace_back(message); });
    void* entry = LoadableModule::entry(c.fileName, c.buildPath, c.entryName);
    // Put back before the first check, since a failing ASSERT or the early return would otherwise
    // leave a sink that refers to a dead vector.
    setDiagnosticSink(previous);

    if (!c.logged) {
        EXPECT_NE(entry, nullptr);
        EXPECT_TRUE(lines.empty());
        return;
    }
    EXPECT_EQ(entry, nullptr);
    // An ASSERT, because the lines below index the first message.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.fileName), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
}

// The build path macros come from the build. "WithoutTheEntry" uses the same module as "Built", so
// only the entry name can make it fail.
INSTANTIATE_TEST_SUITE_P(
    Modules, LoadableModuleTest,
    testing::Values(Case{"Built", TiffModule::kFileName, VELKOR_TIFF_MODULE_BUILD_PATH, TiffModule::kEntryName, nullptr},
                    Case{"Missing", "libvelkor_nothing.so", "/nonexistent/libvelkor_nothing.so", "entry", "not found"},
                    Case{"WithoutTheEntry", TiffModule::kFileName, VELKOR_TIFF_MODULE_BUILD_PATH, "velkorNoSuchEntry",
                         "has no entry point"},
                    // A file that is no library is skipped with the loader's reason.
                    Case{"NotALibrary", "CMakeCache.txt", VELKOR_BUILD_FOLDER "/CMakeCache.txt", "entry",
                         "CMakeCache.txt"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
