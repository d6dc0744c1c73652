#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

namespace {

class FreshMainLoop final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { installFreshTestLoop(); }
    void OnTestEnd(const testing::TestInfo&) override { installFreshTestLoop(); }
};

} // namespace

int main(int argc, char** argv) {
    // As the program's main does: clients that live as long as the process may still be in a handshake at its end.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    testing::InitGoogleTest(&argc, argv);
    installFreshTestLoop();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMainLoop);
    const int status = RUN_ALL_TESTS();
    releaseTestLoop();
    return status;
}
