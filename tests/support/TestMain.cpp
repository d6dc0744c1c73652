#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

class FreshMainLoop final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { installFreshTestLoop(); }
    void OnTestEnd(const testing::TestInfo&) override { installFreshTestLoop(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    installFreshTestLoop();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMainLoop);
    const int status = RUN_ALL_TESTS();
    releaseTestLoop();
    return status;
}
